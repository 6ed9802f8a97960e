// state.hpp: the assembler's process-wide state, grouped by the subsystem that owns it.
// Every variable starts at its process-start value; reset_state() puts them all back, so
// tests can run the assembler many times in one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// ---------------------------------------------------------------- image
constexpr int32_t IMAGE_SIZE = 0x10000;  // the 6809 address space
constexpr uint8_t ERASED_BYTE = 0xFF;    // what the image holds where nothing was loaded or stored
inline uint8_t mem[IMAGE_SIZE];          // the image, indexed by 16-bit address
inline int32_t ROM_Size = 0;             // current image length in bytes; only grows
inline uint32_t ROM_CRC32 = 0;           // CRC-32 of the ROM as loaded
inline std::vector<uint8_t> Loaded_rom;  // the ROM as loaded; restored into mem before pass 2

// ---------------------------------------------------------------- run driver
inline std::string ProgName;           // argv[0] after its last '/', '\\' or ':'
inline std::string Patch_Binary;       // the ROM path
inline std::vector<std::string> Argv;  // [0] the ROM path, [1..N_files] the patch files
inline int32_t N_files = 0;            // number of patch files; 0 until the ROM is checked
inline int32_t Cfn = 0;                // file being read: 0 before a pass, N_files+1 after;
                                       // included files count on from N_files+1 each pass
inline int32_t Line_num = 0;           // line number within the current file
inline int32_t Pass = 1;               // 1 or 2
inline int32_t Err_count = 0;          // errors reported so far
inline FILE* Fd = nullptr;             // the ROM stream while it is loaded
inline std::map<int32_t, std::string> Source_copies;  // by file number: text of a pipe read once
inline const char* Source_name = nullptr;  // name of an included file being read; else Argv[Cfn]

// Standard error during a run: everything written there goes through this buffer.
constexpr std::size_t STDERR_BUFFER_SIZE = std::size_t{64} << 10;
inline char Stderr_buffer[STDERR_BUFFER_SIZE];
inline std::size_t Stderr_length = 0;  // bytes waiting in Stderr_buffer
inline bool Stderr_buffered = false;   // on from the options of a run to its end

// Output names derived from the ROM path.
inline std::string Obj_name, Bin_name, Lst_name, Sym_name, Crf_name, Map_name;

// ---------------------------------------------------------------- output files
inline FILE* Objfil = nullptr;           // S-records
inline FILE* Binfil = nullptr;           // raw bytes
inline FILE* Lstfil = nullptr;           // listing
inline FILE* Symfil = nullptr;           // symbol file
inline FILE* Crffil = nullptr;           // cross-reference file
inline FILE* Patchedfil = nullptr;       // the patched image
inline FILE* Mapfil = nullptr;           // change map
inline FILE* Ipsfil = nullptr;           // .ips patch file
inline FILE* Bpsfil = nullptr;           // .bps patch file
inline std::string Ips_name, Bps_name;   // the image path with .ips or .bps for .vec
inline std::string Patch_name;           // output base set by name/basename; image path once opened
inline std::string Patched_output_name;  // suffix built by patch directives
inline std::string Image_path;           // the image path as opened between the passes
inline bool Confine_paths = false;       // fuzzing: paths named in a source stay plain names

// ---------------------------------------------------------------- line reader
constexpr int LINE_TEXT_MAX = 255;            // characters read as one line
constexpr int LINE_SIZE = LINE_TEXT_MAX + 3;  // text, LF, NUL, NUL
constexpr int OPERAND_SIZE = 256;
inline char Line[LINE_SIZE];        // the current line, ending in exactly one LF
inline std::string_view Label;      // label field, a view into Line; empty when none
inline char Op_text[LINE_SIZE];     // op field, lower-cased, NUL-terminated
inline std::string_view Op;         // the op field in Op_text; empty when none
inline char Operand[OPERAND_SIZE];  // operand field and its NUL

// ---------------------------------------------------------------- include and conditionals
// One open if/ifdef/ifndef. Lines are assembled while the innermost frame's taking is true.
struct CondFrame {
  bool taking = false;     // the lines of the current branch are assembled
  bool outer = false;      // the lines around the if are assembled
  bool condition = false;  // the if's condition held
  bool in_else = false;    // its else has been met
  int32_t line = 0;        // line of the if, for the report of a missing endif
};
inline std::vector<CondFrame> Cond_stack;  // innermost last
inline std::size_t Cond_base = 0;          // frames below this belong to the including files
inline std::vector<uint8_t>
    Cond_outcomes;                   // pass 1's outcome of each if/ifdef/ifndef read, in order
inline std::size_t Cond_next = 0;    // next outcome pass 2 takes
inline std::string Include_pending;  // path of the include line just assembled, read next
inline int32_t Include_count = 0;    // include occurrences read this pass; numbers follow N_files
inline int32_t Include_depth = 0;    // included files open now
inline std::vector<std::string> Included_paths;  // paths pass 1 included: inputs no output may name

// ---------------------------------------------------------------- statement and evaluator
inline int32_t Pc = 0;            // location counter; emit() advances it
inline int32_t Old_pc = 0;        // Pc at the start of the statement; the value of '*'
inline int Address_reported = 0;  // the statement stored a byte outside $0000-$FFFF
inline int32_t Cycles = 0;        // cycle count of the current instruction
inline int32_t Dp_page = 0;       // direct page set by setdp; 0 at the start of a pass

// ---------------------------------------------------------------- symbol table
constexpr uint32_t NO_USE = UINT32_MAX;  // a symbol without pass-2 uses
struct SymNode {
  uint32_t name = 0;  // offset of the name and its NUL in Symbols.names
  int32_t value = 0;
  int32_t line = 0;            // defining line: the first reference
  uint32_t last_use = NO_USE;  // newest pass-2 use in Symbols.uses
};
// A symbol's uses form a ring: each links to the next newer one, the newest to the oldest.
struct SymUse {
  int32_t line = 0;   // Line_num of a pass-2 use
  uint32_t next = 0;  // the symbol's next use; the oldest after the newest
};
// A hash slot. It holds a copy of what a lookup needs, so that a name of up to eight bytes is
// found and checked in the slot alone, without reading its node or the name arena.
struct SymSlot {
  uint64_t prefix = 0;  // the name's first 8 bytes, zero behind a shorter one
  uint32_t node = 0;    // node index + 1 (0 when free), and SYM_LONG_NAME
  int32_t value = 0;    // the node's value, which never changes
};
constexpr uint32_t SYM_LONG_NAME = 0x80000000u;  // SymSlot::node flag: a name of nine bytes or more
// Open addressing over symbols kept in definition order, so a node's index is its order.
// Names share one arena and uses one array: a new symbol allocates nothing of its own.
struct SymbolTable {
  PodArray<SymNode> nodes;        // in definition order
  PodArray<char> names;           // each name and its NUL, in definition order
  PodArray<SymSlot> slots;        // size a power of 2
  std::vector<SymUse> uses;       // pass-2 uses of every symbol, in order of use
  std::vector<uint32_t> by_name;  // node indices sorted by name, once a report asked

  bool empty() const { return nodes.empty(); }
  void clear() { *this = SymbolTable(); }  // gives the memory back too
};
inline SymbolTable Symbols;  // symbols/symbol_table.hpp reads and changes it

// ---------------------------------------------------------------- forward-reference work file
constexpr std::size_t FWD_BLOCK_SIZE = 64 * 1024;  // the work file is written and read in blocks
inline const char* const Fwd_name = "Fwd_refs";
inline int Forward = -1;                         // descriptor of the work file, -1 when not open
inline int32_t Ffn = 0;                          // file number of the next pending record
inline int32_t F_ref = 0;                        // line number of the next pending record
inline int terminated = 0;                       // the exit handler has run
inline bool Fwd_created = false;                 // this run owns the work file and removes it
inline unsigned char Fwd_block[FWD_BLOCK_SIZE];  // pass 1: records to write; pass 2: read ahead
inline std::size_t Fwd_pending = 0;              // pass 1: bytes of Fwd_block not yet written
inline std::size_t Fwd_next = 0;                 // pass 2: first unread byte of Fwd_block
inline std::size_t Fwd_end = 0;                  // pass 2: end of the bytes read into Fwd_block
inline uint64_t Fwd_written = 0;                 // bytes written to the work file so far

// ---------------------------------------------------------------- byte emitter and listing
// P_*: the bytes of the current line, for its listing entry. E_*: the bytes waiting for the
// next S1 record (and the raw-byte file), which f_record writes and empties.
constexpr int P_BYTES_MAX = 64;       // bytes listed per line
constexpr int E_BYTES_MAX = 32;       // data bytes per S1 record
inline int32_t P_total = 0;           // bytes of the current line kept, at most 64
inline int32_t P_bytes[P_BYTES_MAX];  // the line's first bytes, as passed to emit
inline int32_t E_total = 0;           // bytes pending for the next record
inline int32_t E_pc = 0;              // address of the first pending byte
inline int32_t E_bytes[E_BYTES_MAX];  // the pending bytes
inline int P_force = 0;               // show the address column although nothing was emitted
inline int N_page = 0;                // this line is a page directive: do not list it

// ---------------------------------------------------------------- directives
inline int32_t Page_num = 2;      // number of the next listing page header
inline int32_t CheckLength = 0;   // length demanded by the last length directive
inline std::string PatchNameStr;  // quoted text of the last naming directive

// ---------------------------------------------------------------- change map
// A statement that stored bytes in pass 2. The name is copied, since the current file changes.
struct StoreStatement {
  std::string file;
  int32_t file_number = 0;  // Cfn, which tells a file named twice apart
  int32_t line = 0;
};
// The statements that stored one address in pass 2, as numbers into StoreLog::statements plus
// one; 0 where nothing was stored. A third statement storing there replaces the second.
struct AddressStores {
  uint32_t first = 0;
  uint32_t last = 0;
};
struct StoreLog {
  std::vector<StoreStatement> statements;  // in the order they first stored a byte
  std::vector<AddressStores> by_address;   // empty until the first store, then IMAGE_SIZE
};
inline StoreLog Store_log;  // filled in pass 2 while the change map is asked for

// The name of the source being read, as report prefixes and page headers show it: an included
// file by the path it was opened at, a patch file as typed on the command line; else nullptr.
const char* source_name();

// Puts every variable above back to its process-start value. Streams are only forgotten,
// not closed: whoever opened them closes them.
void reset_state();
