// pod_array.hpp: PodArray, a growable array of a trivially copyable type grown with realloc,
// for the symbol table's large arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A growable array of a trivially copyable type, grown with realloc. A large one lives in its
// own mapping, which realloc moves to a larger one instead of copying it, so that growing
// touches no page twice: on a machine where a page fault is slow, that is most of the cost
// of a large table.
template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

 public:
  PodArray() = default;
  PodArray(const PodArray&) = delete;
  PodArray& operator=(const PodArray&) = delete;
  PodArray(PodArray&& other) noexcept { take(other); }
  PodArray& operator=(PodArray&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      take(other);
    }
    return *this;
  }
  ~PodArray() { std::free(data_); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  void push_back(const T& value) {
    if (size_ == capacity_) reserve(size_ + 1);
    data_[size_++] = value;
  }
  // Makes the array count elements of all-zero bytes, reusing its memory as it grows.
  void assign_zeroed(std::size_t count) {
    if (count > capacity_) reserve(count);
    if (count != 0) std::memset(static_cast<void*>(data_), 0, count * sizeof(T));
    size_ = count;
  }
  void append(const T* values, std::size_t count) {
    if (count == 0) return;
    if (count > capacity_ - size_) reserve(size_ + count);
    std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
  }

 private:
  static constexpr std::size_t FIRST_CAPACITY = 64;

  // Doubles the capacity until it holds needed elements.
  void reserve(std::size_t needed) {
    std::size_t capacity = capacity_ < FIRST_CAPACITY ? FIRST_CAPACITY : capacity_;
    while (capacity < needed) capacity *= 2;
    if (capacity > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* moved = std::realloc(data_, capacity * sizeof(T));
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(moved);
    capacity_ = capacity;
  }
  void take(PodArray& other) {
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
