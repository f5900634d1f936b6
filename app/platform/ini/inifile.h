// INI files with the semantics of Windows private-profile files: sections and
// keys compare without regard to case (in the current 8-bit code page), a
// missing section or key reads as the given default, and every write goes to
// the file before the call returns: the whole file is written beside it and
// renamed over it (Platform::WriteFileAtomic), so a crash or a full disk
// leaves the old file or the new one, never an empty or a cut one. Comments, blank lines and unknown lines
// survive a rewrite. Values are 8-bit texts, never re-encoded here.
//
// Reading follows the profile functions: blanks around keys and values are
// dropped, and a value enclosed in a matching pair of double or single quotes
// loses the quotes (the way to keep blanks at either end). The first of several
// sections or keys with the same name wins.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class TIniFile {
 public:
  // Nothing is read or created here: a missing file reads as an empty one and
  // the first write creates it.
  explicit TIniFile(std::string path);
  // With readOnce the file is read at the first call only; later reads use
  // what was read then, and writes go to the file and to that copy. For a
  // reader that makes many reads of a file no one else changes meanwhile.
  TIniFile(std::string path, bool readOnce);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return m_Path; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue);
  // A decimal number with an optional sign and blanks around it; anything else
  // (empty, trailing letters, out of the 32-bit range) reads as the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue);

  // Replaces the key's value in place, or appends the key to its section,
  // creating the section at the end of the file. CR, LF and NUL are removed from
  // section, key and value (a value never spans lines); a value with blanks at
  // either end or in a pair of quotes is written quoted, so it reads back the same. False when the file
  // cannot be written; the file is then unchanged or absent.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);

  bool SectionExists(std::string_view section);
  bool ValueExists(std::string_view section, std::string_view key);
  // The key names of a section, and the section names of the file, in file order.
  std::vector<std::string> ReadSection(std::string_view section);
  std::vector<std::string> ReadSections();
  bool DeleteKey(std::string_view section, std::string_view key);
  bool EraseSection(std::string_view section);

  // For a writer of many keys at once (a settings file written whole): while a
  // batch is open, writes change the copy in memory only, and reads see them;
  // the file is written once, when the outermost batch ends. EndBatch answers
  // whether that write succeeded (true when nothing changed). Without a batch
  // every write goes to the file before it returns, as above.
  void BeginBatch();
  bool EndBatch();
  // A batch for the life of a scope; Close ends it early with the write's result.
  class TBatch {
   public:
    explicit TBatch(TIniFile& file) : m_File(&file) { file.BeginBatch(); }
    ~TBatch() { Close(); }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
    bool Close() {
      TIniFile* file = m_File;
      m_File = nullptr;
      return file == nullptr || file->EndBatch();
    }

   private:
    TIniFile* m_File;
  };

 private:
  struct TLine {
    std::string text;
    // Section index the line belongs to (-1 before the first section).
    int section = -1;
    bool isEntry = false;
    std::string key;    // trimmed key of an entry line
    std::string value;  // trimmed, unquoted value of an entry line
  };
  struct TSection {
    std::string name;
    size_t header;  // line index of "[name]"
  };

  // What the file looked like on disk when it was last read or written.
  struct TFileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modified = 0;  // nanoseconds since the epoch
    bool operator==(const TFileStamp&) const = default;
  };

  void Refresh();
  void Parse(const std::string& bytes);
  // The stamp and the clock now; a stamp taken this way tells later whether
  // the file may have changed since.
  void TakeStamp();
  bool StampStillHolds() const;
  bool Save();
  // After a change to m_Lines: the file is written now, or at the batch's end.
  // Changes that moved sections (deletions) are parsed again from the text.
  bool Commit(bool reparse);
  int FindSection(std::string_view section) const;
  int FindKey(int section, std::string_view key) const;
  // One past the last entry or non-blank line of a section.
  size_t SectionEnd(int section) const;

  std::string m_Path;
  std::vector<TLine> m_Lines;
  std::vector<TSection> m_Sections;
  std::string m_Eol = "\n";
  // The bytes last parsed. A call reads the file again only when its size,
  // modification time or identity on disk changed since it was last read (or
  // when that time lies too close to the reading to tell a later change), and
  // parses it only when the bytes differ; so two objects on one file agree and
  // a run of reads costs one read of the file.
  bool m_Loaded = false;
  bool m_ReadOnce = false;
  int m_BatchDepth = 0;
  bool m_BatchDirty = false;
  std::string m_Bytes;
  TFileStamp m_Stamp;
  int64_t m_StampTakenAt = 0;
};

// How many times any INI file has been read from the disk (for tests that
// show a run of reads does not read the file again each time).
uint64_t IniFileReadCount();

}  // namespace Platform
