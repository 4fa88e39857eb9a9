// The GPU code inside the built plug-in: the fat binaries nvcc embeds in
// the ELF section ".nv_fatbin", one per kernel source, read here without
// the toolkit's tools. Each must carry machine code for every architecture
// the project targets and PTX of the newest, so that GPUs after those can
// still compile it; and the final-processing kernel must be among the
// machine code, which shows nvcc compiled its source (and checked the
// kernel record layouts it includes) for every target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <class T>
T readAt(const Bytes& bytes, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    }
    return value;
}

bool isElf(const Bytes& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0x7f && bytes[1] == 'E' && bytes[2] == 'L' &&
           bytes[3] == 'F';
}

Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The contents of the ELF64 section `wanted`, or nothing.
Bytes elfSection(const Bytes& elf, const std::string& wanted) {
    if (elf.size() < 64 || !isElf(elf)) {
        return {};
    }
    const auto sectionTable = readAt<std::uint64_t>(elf, 0x28);
    const auto entrySize = readAt<std::uint16_t>(elf, 0x3A);
    const auto sectionCount = readAt<std::uint16_t>(elf, 0x3C);
    const auto namesIndex = readAt<std::uint16_t>(elf, 0x3E);
    const auto header = [&](unsigned index) { return sectionTable + index * entrySize; };
    const auto names = readAt<std::uint64_t>(elf, header(namesIndex) + 24);
    for (unsigned index = 0; index < sectionCount; ++index) {
        const auto nameOffset = readAt<std::uint32_t>(elf, header(index));
        const std::size_t nameStart = names + nameOffset;
        if (nameStart >= elf.size()) {
            continue;
        }
        const char* name = reinterpret_cast<const char*>(elf.data() + nameStart);
        if (std::string(name, strnlen(name, elf.size() - nameStart)) != wanted) {
            continue;
        }
        const auto offset = readAt<std::uint64_t>(elf, header(index) + 24);
        const auto size = readAt<std::uint64_t>(elf, header(index) + 32);
        if (offset + size > elf.size()) {
            return {};
        }
        return Bytes(elf.begin() + static_cast<std::ptrdiff_t>(offset),
                     elf.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    return {};
}

// One entry of a fat binary: machine code (an ELF cubin) or PTX text, for
// one architecture.
struct FatbinEntry {
    enum Kind : std::uint16_t { Ptx = 1, Cubin = 2 };
    std::uint16_t kind = 0;
    unsigned architecture = 0;  // 75 for sm_75 / compute_75
    Bytes payload;
};

// The fat binaries of a ".nv_fatbin" section, each a list of entries. A fat
// binary starts with a 16-byte header (magic 0xBA55ED50, version, header
// size, size of its entries); each entry has its own header (kind, version,
// header size, payload size, and the architecture at byte 28).
std::vector<std::vector<FatbinEntry>> fatBinaries(const Bytes& section) {
    constexpr std::uint32_t kMagic = 0xBA55ED50;
    std::vector<std::vector<FatbinEntry>> binaries;
    std::size_t position = 0;
    while (position + 16 <= section.size()) {
        if (readAt<std::uint32_t>(section, position) != kMagic) {
            position += 8;  // binaries are 8-byte aligned, padding between them
            continue;
        }
        const auto headerSize = readAt<std::uint16_t>(section, position + 6);
        const auto entriesSize = readAt<std::uint64_t>(section, position + 8);
        std::size_t entry = position + headerSize;
        const std::size_t end = std::min<std::size_t>(entry + entriesSize, section.size());
        std::vector<FatbinEntry> entries;
        while (entry + 32 <= end) {
            FatbinEntry parsed;
            parsed.kind = readAt<std::uint16_t>(section, entry);
            const auto entryHeaderSize = readAt<std::uint32_t>(section, entry + 4);
            const auto payloadSize = readAt<std::uint64_t>(section, entry + 8);
            parsed.architecture = readAt<std::uint32_t>(section, entry + 28);
            const std::size_t payload = entry + entryHeaderSize;
            if (entryHeaderSize == 0 || payload + payloadSize > end) {
                break;
            }
            parsed.payload.assign(
                section.begin() + static_cast<std::ptrdiff_t>(payload),
                section.begin() + static_cast<std::ptrdiff_t>(payload + payloadSize));
            entries.push_back(std::move(parsed));
            entry = payload + payloadSize;
        }
        binaries.push_back(std::move(entries));
        position = end;
    }
    return binaries;
}

bool contains(const Bytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

const std::set<unsigned> kMachineCode = {75, 80, 86, 89, 90, 100, 120};
const std::set<unsigned> kPtx = {120};

class FatbinTest : public testing::Test {
  protected:
    void SetUp() override {
        const Bytes plugin = readFile(OVERLAY_TEST_BINARY);
        ASSERT_FALSE(plugin.empty()) << "cannot read " << OVERLAY_TEST_BINARY;
        const Bytes section = elfSection(plugin, ".nv_fatbin");
        ASSERT_FALSE(section.empty()) << "the plug-in has no .nv_fatbin section";
        binaries = fatBinaries(section);
        ASSERT_FALSE(binaries.empty()) << "no fat binary in .nv_fatbin";
    }

    std::vector<std::vector<FatbinEntry>> binaries;
};

TEST_F(FatbinTest, EveryKernelSourceCarriesEveryTargetArchitecture) {
    for (std::size_t b = 0; b < binaries.size(); ++b) {
        std::set<unsigned> machineCode;
        std::set<unsigned> ptx;
        for (const FatbinEntry& entry : binaries[b]) {
            (entry.kind == FatbinEntry::Cubin ? machineCode : ptx).insert(entry.architecture);
        }
        EXPECT_EQ(machineCode, kMachineCode) << "machine code of fat binary " << b;
        EXPECT_EQ(ptx, kPtx) << "PTX of fat binary " << b;
    }
}

TEST_F(FatbinTest, TheFinalProcessingKernelIsBuiltForEveryArchitecture) {
    std::map<unsigned, bool> found;
    for (const std::vector<FatbinEntry>& entries : binaries) {
        for (const FatbinEntry& entry : entries) {
            if (entry.kind != FatbinEntry::Cubin) {
                continue;
            }
            ASSERT_TRUE(isElf(entry.payload))
                << "sm_" << entry.architecture << " code is not a plain ELF (compressed?)";
            found[entry.architecture] =
                found[entry.architecture] || contains(entry.payload, "applyFinalProcessingKernel");
        }
    }
    for (const unsigned architecture : kMachineCode) {
        EXPECT_TRUE(found[architecture]) << "no final-processing kernel for sm_" << architecture;
    }
}

}  // namespace
