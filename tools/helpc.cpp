// The help compiler: turns a plain text source into Warbalon's help file of 842-byte topic
// records, and prints a help file back as that source.
//
//   warbalon-helpc SOURCE OUTPUT     compile
//   warbalon-helpc --print HELPFILE  print the source of a help file
//   warbalon-helpc --help | --version
//
// The source: lines starting with "#" before the first topic are comments; each topic starts
// with "@ " and its title (at most 20 characters), followed by its lines (at most 20, each of
// at most 40 characters). A text line that starts with "@" is written "@@". The text is
// UTF-8 (a byte-order mark at the start is passed over) and must keep to the characters of
// the PC's character set.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "helpfile/help_record.h"
#include "text/pc_charset.h"

namespace {

// A character for a message: as it is when it prints, by its number when it is a control
// (which would move the cursor, or end the message, on the user's terminal).
std::string Describe(const std::string& utf8, char32_t cp) {
  char num[16];
  std::snprintf(num, sizeof num, "U+%04X", unsigned(cp));
  if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) return std::string(num) + " (a control character)";
  return utf8 + " (" + num + ")";
}

// What is wrong with a line, and where: the column of its first bad character (1-based).
struct Bad {
  int column = 0;
  std::string why;
};

// UTF-8 to the PC character set; false at the first character the set lacks, or the first
// byte that is not UTF-8. column is where the text starts in its line.
bool ToPc(const std::string& in, int column, std::string& out, Bad& bad) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++column) {
    text::Utf8Char u = text::DecodeUtf8(std::string_view(in).substr(i));
    bool ok = u.status == text::Utf8Char::Ok;
    int pc = ok ? text::UnicodeToPc(u.cp) : -1;
    if (pc < 1) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", unsigned(uint8_t(in[i])));
      bad = {column, ok ? "The PC character set has no " + Describe(in.substr(i, u.len), u.cp) + "."
                        : "The byte " + std::string(byte) + " is not UTF-8."};
      return false;
    }
    out += char(pc);
    i += u.len;
  }
  return true;
}

// A message as compilers give them: the file, the line and column where there is one, then a
// sentence.
int Fail(const std::string& file, int line, const std::string& why, int column = 0) {
  std::string at = file;
  if (line > 0) at += ":" + std::to_string(line);
  if (column > 0) at += ":" + std::to_string(column);
  std::fprintf(stderr, "%s: %s\n", at.c_str(), why.c_str());
  return 1;
}

// What went to standard output reached it (not a full disk, not a closed output).
int Written() {
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "warbalon-helpc: Standard output could not be written.\n");
  return 1;
}

// Why a file cannot be read as a help source or a help file (kind), or "": only a regular
// file is read (a FIFO with no writer would wait for ever, a device may never end), and never
// one that is also the output.
std::string Unreadable(const std::string& path, const char* kind, const std::string& output = "") {
  struct stat st {
  }, out{};
  if (stat(path.c_str(), &st) != 0)
    return "It cannot be read: " + std::string(std::strerror(errno)) + ".";
  if (S_ISDIR(st.st_mode)) return std::string("This is a folder, not a ") + kind + ".";
  if (!S_ISREG(st.st_mode)) return "This is not a regular file (a pipe, a device or a socket).";
  if (!output.empty() && stat(output.c_str(), &out) == 0 && out.st_dev == st.st_dev &&
      out.st_ino == st.st_ino)
    return "The output is this source itself: give the help file a name of its own.";
  return "";
}

int Compile(const std::string& source, const std::string& output) {
  std::string why = Unreadable(source, "help source", output);
  if (!why.empty()) return Fail(source, 0, why);
  std::ifstream in(source);
  if (!in) return Fail(source, 0, "It cannot be read.");
  std::vector<helpfile::HelpTopicRecord> topics;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (n == 1 && line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);  // a byte-order mark
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool header = !line.empty() && line[0] == '@' && (line.size() == 1 || line[1] != '@');
    if (topics.empty() && !header) {
      if (line.empty() || line[0] == '#') continue;
      return Fail(source, n,
                  "There is text before the first topic (a topic starts with \"@ \" and its "
                  "title).");
    }
    std::string text;
    Bad bad;
    if (header) {
      // "@ " and the title; "@ " or "@" alone is a topic without one.
      int at = line.size() >= 2 && line[1] == ' ' ? 2 : 1;
      if (!ToPc(line.substr(size_t(at)), at + 1, text, bad))
        return Fail(source, n, bad.why, bad.column);
      if (text.size() > size_t(helpfile::kTitleCapacity))
        return Fail(
            source, n,
            "The title is too long (" + std::to_string(text.size()) + " characters, at most 20).");
      if (topics.size() == size_t(helpfile::kMaxTopics))
        return Fail(source, n, "There are too many topics (at most 255).");
      topics.push_back({text, {}});
      continue;
    }
    int at = line.size() >= 2 && line[0] == '@' ? 1 : 0;
    if (!ToPc(line.substr(size_t(at)), at + 1, text, bad))
      return Fail(source, n, bad.why, bad.column);
    if (text.size() > size_t(helpfile::kLineCapacity))
      return Fail(
          source, n,
          "The line is too long (" + std::to_string(text.size()) + " characters, at most 40).");
    if (topics.back().lines.size() == size_t(helpfile::kLinesCapacity))
      return Fail(source, n,
                  "There are too many lines in the topic \"" + text::PcToUtf8(topics.back().title) +
                      "\" (at most 20).");
    topics.back().lines.push_back(text);
  }
  if (in.bad()) return Fail(source, n + 1, "It cannot be read.");
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  uint8_t record[helpfile::kRecordSize];
  for (const helpfile::HelpTopicRecord& t : topics) {
    helpfile::EncodeRecord(t, record);
    out.write(reinterpret_cast<const char*>(record), sizeof record);
  }
  // Closed first: a full disk shows only when the last of it is written.
  out.close();
  if (out.fail()) return Fail(output, 0, "It cannot be written.");
  return 0;
}

int Print(const std::string& file) {
  std::string why = Unreadable(file, "help file");
  if (!why.empty()) return Fail(file, 0, why);
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file, 0, "It cannot be read.");
  uint8_t record[helpfile::kRecordSize];
  int k = 0;
  while (in.read(reinterpret_cast<char*>(record), sizeof record)) {
    ++k;
    helpfile::HelpTopicRecord t = helpfile::ParseRecord(record);
    std::cout << "@ " << text::PcToUtf8(t.title) << "\n";
    for (const std::string& l : t.lines)
      std::cout << (!l.empty() && l[0] == '@' ? "@" : "") << text::PcToUtf8(l) << "\n";
  }
  if (in.gcount() != 0)
    return Fail(file, k + 1,
                "Record " + std::to_string(k + 1) +
                    " is not whole (the size is no multiple of 842 bytes).");
  return Written();
}

}  // namespace

constexpr char kUsage[] = "usage: warbalon-helpc SOURCE OUTPUT | warbalon-helpc --print HELPFILE\n";

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage
              << "\nCompiles a help source (UTF-8 text: \"@ \" and a title start each topic) into\n"
                 "Warbalon's help file of 842-byte topic records, or prints a help file back as\n"
                 "its source. More in the manual: man warbalon-helpc\n";
    return Written();
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "warbalon-helpc " << WARBALON_VERSION << "\n";
    return Written();
  }
  if (argc == 3 && std::strcmp(argv[1], "--print") == 0) return Print(argv[2]);
  if (argc == 3) return Compile(argv[1], argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
