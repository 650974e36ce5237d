#pragma once
// Files addressed by slot number, as every program addresses them. A slot
// holds a random-access file of fixed record length with its record buffer,
// or a sequential text file opened for input, output or append. Slots and
// their files outlive the program that opened them (they belong to the
// host). Text files are written with CR LF; readers accept CR LF or LF and
// an end mark of character 26.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_cache.h"
#include "platform/drives.h"
#include "platform/file_faults.h"

namespace zel {

// How often the files of a view are forced to the disk (the setting
// "sync" of zel.cfg). off: never (a killed zel loses nothing, a power loss
// may); normal: at the end of data entry and whenever a control file is
// replaced; full: also at every acknowledged change.
enum class SyncLevel { off, normal, full };

class FileSlots {
 public:
  static constexpr int kSlots = 24;

  explicit FileSlots(const Drives& drives);
  ~FileSlots();
  FileSlots(const FileSlots&) = delete;
  FileSlots& operator=(const FileSlots&) = delete;

  // Opens a random-access file with its buffer of `reclen` blanks; a
  // missing file is created, or reported as not_found when `create` is
  // false. A slot that is open is closed first.
  FileError open_random(int slot, std::string_view name, int reclen, bool create = true);
  FileError open_input(int slot, std::string_view name);
  FileError open_output(int slot, std::string_view name);
  FileError open_append(int slot, std::string_view name);
  void close(int slot);
  void close_all();
  bool is_open(int slot) const;
  // The name the slot was opened with.
  const std::string& name(int slot) const;

  // Random access. The buffer is the record: `reclen` bytes.
  std::string& buffer(int slot);
  int reclen(int slot) const;
  // Reads record n (1-based) into the buffer; a record that was never
  // written reads as zero bytes, and one past the end also reports
  // beyond_end. Reads go through the read cache of large blocks.
  FileError get(int slot, long record);
  // Reads `count` records from record `first` (1-based) into `out` in one
  // go; past the end of the file `out` holds the whole records there were
  // and beyond_end is reported. The buffer is not changed.
  FileError read_records(int slot, long first, long count, std::string& out) const;
  // The same into `out`, which has room for `count` records; `got` is the
  // bytes of the whole records read.
  FileError read_records_into(int slot, long first, long count, char* out, std::size_t& got) const;
  // Writes the buffer as record n (1-based).
  FileError put(int slot, long record);
  // Writes `bytes` (whole records) from record `first` on in one go; the
  // buffer is not changed. One write operation for the fault hook.
  FileError write_records(int slot, long first, std::string_view bytes);
  // Length of the file in bytes (as this slot wrote it: the file is not
  // asked again after the first time).
  long length(int slot) const;

  // Sequential input.
  bool eof(int slot) const;
  // The next item: items end at a comma or a line end; leading blanks are
  // skipped; an item that begins with a double quote runs to the next
  // double quote (commas included) and whatever follows up to the next
  // comma or line end is dropped; trailing blanks of an unquoted item are
  // dropped.
  FileError read_item(int slot, std::string& out);
  // The next whole line without its line end.
  FileError read_line(int slot, std::string& out);

  // Sequential output.
  FileError write(int slot, std::string_view text);
  FileError write_line(int slot, std::string_view text);

  // The whole of a file, byte for byte (no end mark is looked for).
  FileError read_file(std::string_view name, std::string& out);

  // Cuts the file of a random or output slot to `bytes` bytes.
  FileError truncate(int slot, long bytes);
  // Forces what was written to the slot's file to the disk.
  FileError sync(int slot);
  // Lets the disk begin writing what was written to the slot's file, so
  // that a sync of it later waits less; it promises nothing itself.
  void start_writeback(int slot);
  // The same for a file by name, and for the directory that holds it.
  FileError sync_file(std::string_view name);
  FileError sync_directory(std::string_view name);
  // Gives file `from` the name `to`, replacing that file at once; with
  // `durable` the directory is forced to the disk afterwards.
  FileError replace(std::string_view from, std::string_view to, bool durable);
  // Deletes a file (a missing one is not_found); with `durable` the
  // directory is forced to the disk afterwards.
  FileError remove(std::string_view name, bool durable);

  SyncLevel sync_level() const { return sync_level_; }
  void set_sync_level(SyncLevel level) { sync_level_ = level; }
  // Tests only: a hook that makes operations fail; nullptr removes it.
  void set_faults(FileFaults* faults) { faults_ = faults; }

 private:
  struct Slot;
  Slot* slot_at(int slot) const;
  FileError open_text(int slot, std::string_view name, int kind);

  // 0, or the errno the installed hook fails the operation with.
  int injected(FileOp op) const { return faults_ ? faults_->before(op) : 0; }
  FileError sync_dir_of(const std::filesystem::path& file) const;
  // Bytes written at `offset` through random slot `slot` (`ok`: the write
  // succeeded): its cached blocks follow them, and every other slot's blocks
  // of the same file are forgotten.
  void wrote(int slot, long offset, std::string_view bytes, bool ok);
  void forget_file(const std::filesystem::path& path, int except);

  const Drives& drives_;
  std::vector<std::unique_ptr<Slot>> slots_;
  SyncLevel sync_level_ = SyncLevel::normal;
  FileFaults* faults_ = nullptr;
  BlockCache cache_;
};

}  // namespace zel
