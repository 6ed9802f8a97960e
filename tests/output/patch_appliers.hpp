// output/patch_appliers.hpp: IPS and BPS appliers written from the public descriptions of
// the two formats, so tests can check a patch by applying it; both throw on a bad patch.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct BadPatch : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Applies an .ips file to rom. Space between the file's end and a record past it is filled
// with zero bytes, as appliers do. Throws BadPatch on a wrong magic, a record that runs past
// the patch's end or nothing after the last record but "EOF".
std::vector<uint8_t> apply_ips(const std::vector<uint8_t>& rom, const std::string& patch);

// Applies a .bps file to rom. Throws BadPatch on a wrong magic, a source size or CRC that is
// not rom's, an action that reads or writes out of bounds, a wrong target size or CRC, or a
// wrong patch CRC.
std::vector<uint8_t> apply_bps(const std::vector<uint8_t>& rom, const std::string& patch);

// Reads one variable-length BPS number at patch[at], advancing at; throws BadPatch when the
// patch ends inside it.
uint64_t read_bps_number(const std::string& patch, std::size_t& at);
