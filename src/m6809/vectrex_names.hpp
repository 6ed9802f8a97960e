// m6809/vectrex_names.hpp: the names the Vectrex community gives to fixed addresses (the system
// ROM's routines and tables, its RAM variables, the VIA registers), one per address.
#pragma once

#include <cstddef>
#include <cstdint>

struct AddressName {
  uint32_t address;
  const char* name;
};

// True when rows[0..count) have strictly ascending addresses: one name per address.
constexpr bool addresses_ascending(const AddressName* rows, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i)
    if (rows[i - 1].address >= rows[i].address) return false;
  return true;
}

// The name of address, or nullptr when it has none.
const char* name_of_address(uint32_t address);
