#pragma once

// What the sign-in, booking, slot and consultation scripts take in each text, in
// characters (the column's texts are in PostFieldLimits).
namespace TextFieldLimits {
inline constexpr int USER_NAME = 64;
inline constexpr int PASSWORD = 128;
inline constexpr int MESSAGE_TEXT = 5000;
inline constexpr int ANSWER = 5000;
inline constexpr int WORD_TITLE = 100;
inline constexpr int WORD_CONTENT = 5000;
inline constexpr int MEMO = 5000;
inline constexpr int SLOT_DATE = 32;
inline constexpr int SLOT_TIME = 16;
inline constexpr int SLOT_DURATION = 16;
inline constexpr int SLOT_PRICE = 16;
inline constexpr int SLOT_REMARK = 500;
} // namespace TextFieldLimits
