// The help compiler, run as a command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace std::string_literals;

namespace {

const std::string kHelpFile = WARBALON_HELP_FILE;

// The arguments go through the shell as they are, so a case can add its own redirections. The
// status is pclose's wait status: 0 for success, while an exit code of 1 reads as 256.
std::string Helpc(const std::string& args, int& status) {
  // Standard error to the pipe first, so that an argument may close or fill standard output.
  std::string cmd = std::string(WARBALON_HELPC) + " 2>&1 " + args;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  status = pclose(p);
  return out;
}

// A file that cannot be opened gives an empty string, so tests check the compiler's status before
// they compare contents.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HelpCompiler : public ::testing::Test {
 protected:
  std::string tmp(const std::string& name) {
    // The process number keeps test runs at the same time apart, and the common prefix lets
    // TearDown remove everything with one pattern.
    return "/tmp/warbalon-helpc-" + std::to_string(getpid()) + "-" + name;
  }
  // Runs after a failed ASSERT too, so no files stay behind; -f accepts that a test may have made
  // none.
  void TearDown() override {
    (void)!system(("rm -f /tmp/warbalon-helpc-" + std::to_string(getpid()) + "-*").c_str());
  }
};

TEST_F(HelpCompiler, ACompiledFileRoundTripsExactly) {
  int st;
  std::string a = tmp("a.HLP"), src = tmp("src.txt"), b = tmp("b.HLP");
  EXPECT_EQ(Helpc(std::string(WARBALON_HELP_SOURCE) + " " + a, st), "");
  ASSERT_EQ(st, 0);
  std::string printed = Helpc("--print " + a, st);
  ASSERT_EQ(st, 0);
  // A help file is a row of 842-byte records, one for each topic.
  EXPECT_EQ(Slurp(a).size() % 842, 0u);
  // The stream is a temporary and closes with this statement, so the compiler finds the whole text
  // on disk.
  std::ofstream(src) << printed;
  Helpc(src + " " + b, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Slurp(a), Slurp(b));
  EXPECT_EQ(Helpc("--print " + b, st), printed);
  EXPECT_NE(printed.find("@ Welcome\n"), std::string::npos);
}

TEST_F(HelpCompiler, PcCharactersAndEscapedAtSigns) {
  int st;
  std::string src = tmp("pc.txt"), out = tmp("pc.HLP");
  std::ofstream(src) << "@ Caf\xc3\xa9 \xe2\x96\x91\n@@ not a topic\n\xe2\x98\xba smile\n";
  Helpc(src + " " + out, st);
  ASSERT_EQ(st, 0);
  std::string bytes = Slurp(out);
  // One topic, one record: 21 bytes for the title and its length, 1 for the line count, and 20
  // lines of 41 bytes: 21 + 1 + 820 = 842.
  ASSERT_EQ(bytes.size(), 842u);
  // The title has 6 characters once é and the shade are single PC bytes. The literal is split
  // after \x06 because C, a and f are hex digits and would be read as part of the escape.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x06"
                                            "Caf\x82 \xb0",
                                            7));
  EXPECT_EQ(uint8_t(bytes[4]), 0x82) << "\u00e9 is PC 130";
  EXPECT_EQ(uint8_t(bytes[21]), 2) << "two lines";
  // The doubled @ of the source is stored as one; printing doubles it again, so the line does not
  // read back as a topic.
  EXPECT_EQ(bytes.substr(23, 13), "@ not a topic");
  EXPECT_EQ(Helpc("--print " + out, st),
            "@ Caf\xc3\xa9 \xe2\x96\x91\n@@ not a topic\n\xe2\x98\xba smile\n");
}

TEST_F(HelpCompiler, RefusesBadInputNamingTheLineAndTheRule) {
  struct Case {
    // A std::string and not a char pointer, since one source holds a zero byte at which a plain
    // literal would be cut short.
    std::string source;
    std::string message;
  };
  std::string twentyOne;
  for (int i = 0; i < 21; ++i) twentyOne += "line\n";
  // Positions count characters of the source from 1, not bytes: in "@ Café€" the euro is the 7th
  // character although é takes two bytes. Both signs of "@@" count, so what follows them is at 3.
  const Case cases[] = {
      {"@ " + std::string(21, 't') + "\n",
       ":1: The title is too long (21 characters, at most 20)."},
      {"# c\n@ T\n" + twentyOne, ":23: There are too many lines in the topic \"T\" (at most 20)."},
      {"@ T\nok\n" + std::string(41, 'x') + "\n",
       ":3: The line is too long (41 characters, at most 40)."},
      {"@ T\nthe euro \xe2\x82\xac\n", ":2:10: The PC character set has no \xe2\x82\xac (U+20AC)."},
      {"@ Caf\xc3\xa9\xe2\x82\xac\n", ":1:7: The PC character set has no \xe2\x82\xac (U+20AC)."},
      {"@ T\n@@\xe2\x82\xac\n", ":2:3: The PC character set has no \xe2\x82\xac (U+20AC)."},
      {"@ T\na tab\there\n", ":2:6: The PC character set has no U+0009 (a control character)."},
      {"@ T\nnul\0x\n"s, ":2:4: The PC character set has no U+0000 (a control character)."},
      {"@ T\na\rb\n", ":2:2: The PC character set has no U+000D (a control character)."},
      {"@ T\n\xc3\xa9t\xe9\n", ":2:3: The byte 0xE9 is not UTF-8."},
      {"stray text\n", ":1: There is text before the first topic"},
  };
  for (const Case& c : cases) {
    int st;
    std::string src = tmp("bad.txt"), out = tmp("bad.HLP");
    std::ofstream(src, std::ios::trunc) << c.source;
    std::string msg = Helpc(src + " " + out, st);
    EXPECT_NE(st, 0) << c.message;
    // The message must begin its complaint with the source's path, directly followed by the line.
    EXPECT_NE(msg.find(src + c.message), std::string::npos) << msg;
  }
}

// Nothing fails quietly: a folder or a pipe for a file (refused at once, never waited on), the
// source as its own output, a full disk, a closed output.
TEST_F(HelpCompiler, FailuresToReadOrWriteAreReported) {
  std::string src = tmp("ok.txt"), fifo = tmp("fifo");
  std::ofstream(src) << "@ T\nline\n";
  // A second name for the source: comparing paths as text would not notice that output and source
  // are the same file.
  ASSERT_EQ(symlink(src.c_str(), tmp("link.txt").c_str()), 0);
  // Nothing ever writes to this pipe, so a compiler that opened it for reading in the usual way
  // would block and hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"/tmp " + tmp("x.HLP"), "/tmp: This is a folder, not a help source."},
      {"--print /tmp", "/tmp: This is a folder, not a help file."},
      {src + " /dev/full", "/dev/full: It cannot be written."},
      {src + " " + src, src + ": The output is this source itself"},
      {src + " " + tmp("link.txt"), src + ": The output is this source itself"},
      {fifo + " " + tmp("fifo.HLP"), fifo + ": This is not a regular file"},
      {"--print " + fifo, fifo + ": This is not a regular file"},
      {"--print " + kHelpFile + " >/dev/full", "Standard output could not be written."},
      {"--print " + kHelpFile + " >&-", "Standard output could not be written."},
      {"--version >&-", "Standard output could not be written."},
  };
  for (const Case& c : cases) {
    int st;
    std::string msg = Helpc(c.args, st);
    EXPECT_NE(st, 0) << c.args;
    EXPECT_NE(msg.find(c.message), std::string::npos) << c.args << ": " << msg;
  }
  EXPECT_EQ(Slurp(src), "@ T\nline\n") << "the source is as it was";
}

// A topic without a title, a byte-order mark before the first topic, and the answers to
// --help and --version.
TEST_F(HelpCompiler, UntitledTopicsByteOrderMarksAndItsOwnHelp) {
  int st;
  std::string src = tmp("bom.txt"), out = tmp("bom.HLP"), again = tmp("again.txt");
  // Both "@" alone and "@ " start an untitled topic, and both print as "@ ". Neither the mark nor
  // the # line is stored, so printing does not bring them back.
  std::ofstream(src) << "\xef\xbb\xbf# notes\n@\nfirst\n@ \nsecond\n";
  EXPECT_EQ(Helpc(src + " " + out, st), "");
  EXPECT_EQ(st, 0);
  std::string printed = Helpc("--print " + out, st);
  EXPECT_EQ(printed, "@ \nfirst\n@ \nsecond\n");
  std::ofstream(again) << printed;
  Helpc(again + " " + tmp("again.HLP"), st);
  EXPECT_EQ(Slurp(tmp("again.HLP")), Slurp(out)) << "an empty title stays empty";
  EXPECT_EQ(Slurp(out).substr(0, 1), std::string(1, '\0')) << "no title: length 0";
  EXPECT_NE(Helpc("--help", st).find("usage: warbalon-helpc"), std::string::npos);
  EXPECT_EQ(st, 0);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(Helpc("--version", st).rfind("warbalon-helpc ", 0), 0u);
  EXPECT_EQ(st, 0);
}

TEST_F(HelpCompiler, PrintingAPartialFileSaysSo) {
  int st;
  std::string bad = tmp("partial.HLP");
  // One whole record and 10 bytes of a second, so the message has to name record 2.
  std::ofstream(bad, std::ios::binary) << std::string(842 + 10, '\0');
  std::string msg = Helpc("--print " + bad, st);
  EXPECT_NE(st, 0);
  EXPECT_NE(msg.find(":2: Record 2 is not whole"), std::string::npos) << msg;
}

}  // namespace
