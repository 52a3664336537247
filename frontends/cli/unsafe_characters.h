// The characters that may not reach a terminal, a file name or an aria2 input line as they are:
// controls, line separators, and the invisible format characters that reorder or hide text.
#pragma once

namespace kelo::cli {

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, among them a terminal's CSI).
bool isControl(char32_t cp);

// Unicode's format characters (general category Cf): the bidirectional controls, zero-width
// characters, the byte-order mark, tags. Unseen, they can make a name read as another one
// ("invoice<U+202E>txt.exe" shows as "invoiceexe.txt").
bool isFormatCharacter(char32_t cp);

// U+2028 and U+2029, which JavaScript and some readers take as line breaks.
bool isLineSeparator(char32_t cp);

// A control, a format character or a line separator: written only as an escape, if at all.
inline bool isUnsafeInOutput(char32_t cp) {
  return isControl(cp) || isFormatCharacter(cp) || isLineSeparator(cp);
}

}  // namespace kelo::cli
