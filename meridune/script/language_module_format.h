// The language module file: a 107-byte header, the message index and the message text packed as
// one method-11 stream. All integers little-endian; offsets from the module's start.
//
//   0  counted tag "[LRM]"         6  LanguageName, counted, up to 40 characters
//  47  ProductLine, counted, up to 44 characters
//  92  u16 IndexSize  94  u32 TextSize  98  u32 PackedSize  102  u16 TextCrc (CRC-16/ARC)
// 104  3 reserved bytes, then IndexSize bytes of index: per message u16 TextOffset, u16 LineCount
//
// The unpacked text is a run of counted lines; a message's lines stand one after another from its
// TextOffset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace meridune::lrm {

inline constexpr std::string_view kTag = "[LRM]";
inline constexpr size_t kTagAt = 0;
inline constexpr size_t kLanguageNameAt = 6;
inline constexpr size_t kLanguageNameField = 41;
inline constexpr size_t kProductLineAt = 47;
inline constexpr size_t kProductLineField = 45;
inline constexpr size_t kIndexSizeAt = 92;
inline constexpr size_t kTextSizeAt = 94;
inline constexpr size_t kPackedSizeAt = 98;
inline constexpr size_t kTextCrcAt = 102;
inline constexpr size_t kHeaderSize = 107;
inline constexpr size_t kIndexEntrySize = 4;
// Each size is a 16-bit block size once the 20 spare bytes of its block are added.
inline constexpr uint32_t kMaxBlockSize = 65515;
inline constexpr size_t kBlockSpare = 20;

}  // namespace meridune::lrm
