/*
 * Maps slot numbers to host files over POSIX calls and turns errno into FileError. Opening
 * resolves the name, refuses what is not a regular file and asks the fault hook; then a slot keeps
 * a descriptor or, for sequential input, the whole text in memory, so later line and item reads
 * touch no file. get reads through the block cache, while read_records goes straight to the file.
 * Random writes go to the file first, then the writer's cached blocks follow and other slots on
 * the same path lose theirs. Each slot also remembers its file's length, which a failed write
 * makes unknown again.
 */
#include "platform/file_slots.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace zel {
namespace {

// The header declares open_text with an int, so these values travel as int and are cast back
// there. kNone is a closed slot.
enum Kind { kNone, kRandom, kInput, kOutput, kAppend };

// A used-up quota and a file over the size limit count as a full disk. Whatever is not listed, a
// refused permission for instance, becomes device_error.
FileError from_errno(int err) {
  switch (err) {
    case ENOENT: return FileError::not_found;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::disk_full;
    case ENAMETOOLONG: return FileError::bad_name;
    default: return FileError::device_error;
  }
}

// An open host file descriptor, closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  // The source gives up its number, or both destructors would close the same descriptor.
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  // Closes the descriptor held so far before taking the new one; this is how assigning a fresh
  // Slot closes a file. Without the self test, a self-move would close the descriptor and lose it.
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The system may take fewer bytes than asked, so this goes on until none are left. With 128 bytes
// for offset 256 of which 100 are taken, the next call writes 28 at 356. `offset` counts only when
// `positioned`; otherwise the descriptor's own position is used. After an error, part of the data
// may already be in the file.
FileError write_all(int fd, const char* data, std::size_t size, off_t offset, bool positioned) {
  while (size > 0) {
    ssize_t n = positioned ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
    if (n < 0) {
      // An interrupted call has written nothing, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return FileError::none;
}

// The whole of a file into `out`: its length asked once, then read in as
// few reads as it takes (more, should it have grown meanwhile).
FileError read_whole(const std::filesystem::path& path, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT ? FileError::not_found : FileError::device_error;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileError::device_error;
  std::size_t done = 0;
  // One byte more than the length leaves room for the read that reports the end. A file of 100
  // bytes gets 101: the first read brings 100, the second asks for 1 and gets 0, with no doubling.
  // It also keeps the size above zero, which the doubling needs.
  out.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1);
  for (;;) {
    if (done == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return FileError::device_error;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return FileError::none;
}

// A path that exists but is not a regular file (a directory, a device, a
// pipe) is refused before it is opened: reading it would fail or block.
bool wrong_kind(const std::filesystem::path& path) {
  struct stat st {};
  // A missing path is not refused here, so the open that follows can create it or report
  // not_found. stat follows links, so a link to a directory is refused too.
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

// Counts operations of every kind together. With at_ = 3, fail_once fails the third alone, while
// kill_after lets three pass and fails the fourth and all later ones. Zero lets the operation go
// ahead.
int CountedFaults::before(FileOp) {
  ++count_;
  if (mode_ == Mode::fail_once && count_ == at_) {
    struck_ = true;
    return err_;
  }
  if (mode_ == Mode::kill_after && count_ > at_) {
    struck_ = true;
    return EIO;
  }
  return 0;
}

// Which fields count depends on kind: a random file uses path, fd, reclen and buffer; an output
// file only fd; an input file text and pos, with no descriptor held.
struct FileSlots::Slot {
  Kind kind = kNone;
  std::string name;
  // Filled for random files only; forget_file compares it to find other slots on the same file.
  std::filesystem::path path;  // as resolved when opened
  Fd fd;
  int reclen = 0;
  std::string buffer;
  std::string text;  // the whole of a sequential input file
  std::size_t pos = 0;
  // While it is -1, writes leave it so, until length asks the system.
  long size = -1;    // the file's length as this slot made it; -1 unknown
};

FileSlots::FileSlots(const Drives& drives) : drives_(drives) {
  // One entry more than there are slots, so that the number is the index; entry 0 is never handed
  // out.
  for (int i = 0; i <= kSlots; ++i) slots_.push_back(std::make_unique<Slot>());
}

FileSlots::~FileSlots() = default;

// Gives nullptr outside 1 to kSlots. A closed slot still has its Slot, so callers must test kind
// as well.
FileSlots::Slot* FileSlots::slot_at(int slot) const {
  if (slot < 1 || slot > kSlots) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

void FileSlots::close(int slot) {
  if (Slot* s = slot_at(slot)) {
    // The cache goes by slot number, so blocks left here could be taken for those of the next file
    // opened in this slot.
    if (s->kind == kRandom) cache_.drop(slot);
    *s = Slot{};
  }
}

void FileSlots::forget_file(const std::filesystem::path& path, int except) {
  for (int i = 1; i <= kSlots; ++i) {
    const Slot* t = slots_[static_cast<std::size_t>(i)].get();
    if (i != except && t->kind == kRandom && t->path == path) cache_.drop(i);
  }
}

// The caller must have checked the slot, as it is used here without a test. Other slots forget
// their blocks even after a failed write, since part of it may have reached the file.
void FileSlots::wrote(int slot, long offset, std::string_view bytes, bool ok) {
  const Slot* s = slot_at(slot);
  if (ok)
    cache_.wrote(slot, static_cast<off_t>(offset), bytes.data(), bytes.size());
  else
    cache_.drop(slot);  // what the file holds there is not known
  forget_file(s->path, slot);
}

void FileSlots::close_all() {
  for (int i = 1; i <= kSlots; ++i) close(i);
}

bool FileSlots::is_open(int slot) const {
  Slot* s = slot_at(slot);
  return s && s->kind != kNone;
}

const std::string& FileSlots::name(int slot) const {
  // Lives on after the call, so a reference can be returned for a number out of range.
  static const std::string none;
  Slot* s = slot_at(slot);
  return s ? s->name : none;
}

// A bad number or record length is refused before the old file is closed. From then on the slot is
// closed, and it stays so on every error because kind is set only once the descriptor is there.
FileError FileSlots::open_random(int slot, std::string_view name, int reclen, bool create) {
  Slot* s = slot_at(slot);
  if (!s || reclen < 1) return FileError::not_open;
  close(slot);
  std::filesystem::path path;
  if (FileError e = drives_.resolve(name, path); e != FileError::none) return e;
  if (wrong_kind(path)) return FileError::device_error;
  if (int err = injected(FileOp::open)) return from_errno(err);
  // There is no O_TRUNC: records already in the file stay.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fd < 0) return from_errno(errno);
  s->kind = kRandom;
  s->name = std::string(name);
  s->path = path;
  s->fd = Fd(fd);
  s->reclen = reclen;
  s->buffer.assign(static_cast<std::size_t>(reclen), ' ');
  return FileError::none;
}

FileError FileSlots::open_text(int slot, std::string_view name, int kind) {
  Slot* s = slot_at(slot);
  if (!s) return FileError::not_open;
  close(slot);
  std::filesystem::path path;
  if (FileError e = drives_.resolve(name, path); e != FileError::none) return e;
  if (wrong_kind(path)) return FileError::device_error;
  if (int err = injected(FileOp::open)) return from_errno(err);
  if (kind == kInput) {
    // On failure read_whole leaves the text empty and kind is still kNone, so the slot stays
    // closed.
    if (const FileError e = read_whole(path, s->text); e != FileError::none) return e;
    // Text ends before the first end mark: "ab", mark, "cd" becomes "ab", and length and eof count
    // only those two bytes.
    if (auto mark = s->text.find('\x1a'); mark != std::string::npos) s->text.resize(mark);
    s->pos = 0;
  } else {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (kind == kOutput ? O_TRUNC : O_APPEND);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return from_errno(errno);
    s->fd = Fd(fd);
  }
  s->kind = static_cast<Kind>(kind);
  s->name = std::string(name);
  return FileError::none;
}

FileError FileSlots::open_input(int slot, std::string_view name) { return open_text(slot, name, kInput); }
FileError FileSlots::open_output(int slot, std::string_view name) { return open_text(slot, name, kOutput); }
FileError FileSlots::open_append(int slot, std::string_view name) { return open_text(slot, name, kAppend); }

// A closed slot gives its own empty buffer. Numbers out of range share one scratch string, emptied
// at each call so nothing written there comes back.
std::string& FileSlots::buffer(int slot) {
  static std::string scratch;
  Slot* s = slot_at(slot);
  if (!s) {
    scratch.clear();
    return scratch;
  }
  return s->buffer;
}

int FileSlots::reclen(int slot) const {
  Slot* s = slot_at(slot);
  return s && s->kind == kRandom ? s->reclen : 0;
}

FileError FileSlots::get(int slot, long record) {
  Slot* s = slot_at(slot);
  if (!s || s->kind != kRandom) return FileError::not_open;
  if (record < 1) return FileError::bad_record;
  // Zeros first, as a read at the end of the file fills only part. With records of 128 in a file
  // of 300 bytes, record 3 starts at 256: 44 bytes are read, 84 stay zero and beyond_end is
  // returned.
  s->buffer.assign(static_cast<std::size_t>(s->reclen), '\0');
  const off_t offset = static_cast<off_t>(record - 1) * s->reclen;
  std::size_t done = 0;
  if (const int err = cache_.read(slot, s->fd.get(), offset, s->buffer.data(), s->buffer.size(), done)) {
    // A failed read may have filled some bytes; none of them may pass for a record.
    s->buffer.assign(static_cast<std::size_t>(s->reclen), '\0');
    return from_errno(err);
  }
  return done == s->buffer.size() ? FileError::none : FileError::beyond_end;
}

FileError FileSlots::read_records(int slot, long first, long count, std::string& out) const {
  Slot* s = slot_at(slot);
  // Tested here as well as in read_records_into, because the size below needs an open slot and a
  // count that is not negative.
  if (!s || s->kind != kRandom || first < 1 || count < 0) {
    out.clear();
    return !s || s->kind != kRandom ? FileError::not_open : FileError::bad_record;
  }
  // The bytes out holds already are read over, not blanked first.
  out.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(s->reclen));
  std::size_t got = 0;
  const FileError e = read_records_into(slot, first, count, out.data(), got);
  out.resize(e == FileError::none || e == FileError::beyond_end ? got : 0);
  return e;
}

// Uses pread on the descriptor and leaves the cache alone. On a read error `got` stays 0, though
// `out` may already hold some bytes.
FileError FileSlots::read_records_into(int slot, long first, long count, char* out, std::size_t& got) const {
  got = 0;
  Slot* s = slot_at(slot);
  if (!s || s->kind != kRandom) return FileError::not_open;
  if (first < 1 || count < 0) return FileError::bad_record;
  const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(s->reclen);
  const off_t offset = static_cast<off_t>(first - 1) * s->reclen;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(s->fd.get(), out + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == size) {
    got = size;
    return FileError::none;
  }
  // Rounds down to whole records: 300 bytes read with records of 128 leave 44 over, so `got` is
  // 256.
  got = done - done % static_cast<std::size_t>(std::max(s->reclen, 1));
  return FileError::beyond_end;
}

FileError FileSlots::put(int slot, long record) {
  Slot* s = slot_at(slot);
  if (!s || s->kind != kRandom) return FileError::not_open;
  if (record < 1) return FileError::bad_record;
  // Callers can change the buffer's size through buffer(); it is cut or filled with blanks to
  // exactly one record.
  s->buffer.resize(static_cast<std::size_t>(s->reclen), ' ');
  if (int err = injected(FileOp::write)) return from_errno(err);
  const long end = record * s->reclen;
  const FileError e = write_all(s->fd.get(), s->buffer.data(), s->buffer.size(),
                                static_cast<off_t>(record - 1) * s->reclen, true);
  wrote(slot, (record - 1) * s->reclen, s->buffer, e == FileError::none);
  // A known length only grows: at 256 with records of 128, record 4 ends at 512 and makes it 512,
  // while record 1 leaves 256. A failure makes it unknown, and an unknown one stays unknown.
  s->size = e != FileError::none ? -1 : s->size >= 0 ? std::max(s->size, end) : -1;
  return e;
}

FileError FileSlots::write_records(int slot, long first, std::string_view bytes) {
  Slot* s = slot_at(slot);
  if (!s || s->kind != kRandom) return FileError::not_open;
  if (first < 1 || s->reclen <= 0 || bytes.size() % static_cast<std::size_t>(s->reclen) != 0) return FileError::bad_record;
  // Nothing to write succeeds without counting as an operation for the fault hook.
  if (bytes.empty()) return FileError::none;
  if (int err = injected(FileOp::write)) return from_errno(err);
  const long end = (first - 1) * s->reclen + static_cast<long>(bytes.size());
  const FileError e = write_all(s->fd.get(), bytes.data(), bytes.size(), static_cast<off_t>(first - 1) * s->reclen, true);
  wrote(slot, (first - 1) * s->reclen, bytes, e == FileError::none);
  s->size = e != FileError::none ? -1 : s->size >= 0 ? std::max(s->size, end) : -1;
  return e;
}

long FileSlots::length(int slot) const {
  Slot* s = slot_at(slot);
  if (!s || s->kind == kNone) return 0;
  if (s->kind == kInput) return static_cast<long>(s->text.size());
  if (s->size >= 0) return s->size;
  struct stat st {};
  // The 0 returned on failure is not kept, so the next call asks again.
  if (::fstat(s->fd.get(), &st) != 0) return 0;
  s->size = static_cast<long>(st.st_size);
  return s->size;
}

// Also true for a slot that is not open for input, so a loop reading until eof ends.
bool FileSlots::eof(int slot) const {
  Slot* s = slot_at(slot);
  return !s || s->kind != kInput || s->pos >= s->text.size();
}

// A last line without a line end is still returned, and a line end at the very end of the text
// starts no further empty line: "a\r\n" gives "a", then beyond_end. One CR before the LF is
// dropped.
FileError FileSlots::read_line(int slot, std::string& out) {
  Slot* s = slot_at(slot);
  out.clear();
  if (!s || s->kind != kInput) return FileError::not_open;
  if (s->pos >= s->text.size()) return FileError::beyond_end;
  std::size_t end = s->text.find('\n', s->pos);
  std::size_t stop = end == std::string::npos ? s->text.size() : end;
  out = s->text.substr(s->pos, stop - s->pos);
  if (!out.empty() && out.back() == '\r') out.pop_back();
  s->pos = end == std::string::npos ? s->text.size() : end + 1;
  return FileError::none;
}

// From `"a,b"x, 12 ` and a line end come the items `a,b` and `12`. Between two commas lies an
// empty item, but line ends are skipped like blanks before an item, so empty lines give none. The
// separator after an item is consumed with it.
FileError FileSlots::read_item(int slot, std::string& out) {
  Slot* s = slot_at(slot);
  out.clear();
  if (!s || s->kind != kInput) return FileError::not_open;
  const std::string& t = s->text;
  std::size_t& p = s->pos;
  while (p < t.size() && (t[p] == ' ' || t[p] == '\r' || t[p] == '\n')) ++p;
  if (p >= t.size()) return FileError::beyond_end;
  auto at_end = [&](std::size_t i) { return i >= t.size() || t[i] == ',' || t[i] == '\n' || t[i] == '\r'; };
  if (t[p] == '"') {
    std::size_t close = t.find('"', p + 1);
    // Without a closing quote the item runs to the end of the text, line ends included.
    std::size_t stop = close == std::string::npos ? t.size() : close;
    out = t.substr(p + 1, stop - p - 1);
    p = stop == t.size() ? stop : stop + 1;
    while (!at_end(p)) ++p;
  } else {
    std::size_t start = p;
    while (!at_end(p)) ++p;
    out = t.substr(start, p - start);
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  if (p < t.size()) {
    // CR LF is one separator. If the LF stayed, a read_line called next would return an empty
    // line.
    if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') ++p;
    ++p;
  }
  return FileError::none;
}

FileError FileSlots::write(int slot, std::string_view text) {
  Slot* s = slot_at(slot);
  if (!s || (s->kind != kOutput && s->kind != kAppend)) return FileError::not_open;
  if (int err = injected(FileOp::write)) return from_errno(err);
  const FileError e = write_all(s->fd.get(), text.data(), text.size(), 0, false);
  // Adds to the length only when it is known, as writes of a text slot go one after the other.
  s->size = e == FileError::none && s->size >= 0 ? s->size + static_cast<long>(text.size()) : -1;
  return e;
}

FileError FileSlots::write_line(int slot, std::string_view text) {
  // Text and line end are joined first so that they count as one operation for the fault hook.
  std::string line(text);
  line += "\r\n";
  return write(slot, line);
}

FileError FileSlots::read_file(std::string_view name, std::string& out) {
  out.clear();
  std::filesystem::path path;
  if (FileError e = drives_.resolve(name, path); e != FileError::none) return e;
  if (wrong_kind(path)) return FileError::device_error;
  if (int err = injected(FileOp::open)) return from_errno(err);
  return read_whole(path, out);
}

FileError FileSlots::truncate(int slot, long bytes) {
  Slot* s = slot_at(slot);
  if (!s || (s->kind != kRandom && s->kind != kOutput && s->kind != kAppend) || bytes < 0) return FileError::not_open;
  if (int err = injected(FileOp::truncate)) return from_errno(err);
  // The length and the cached blocks are given up before the file is cut, so nothing out of date
  // remains if the call fails.
  s->size = -1;
  if (s->kind == kRandom) {
    cache_.drop(slot);
    forget_file(s->path, slot);
  }
  while (::ftruncate(s->fd.get(), static_cast<off_t>(bytes)) != 0)
    if (errno != EINTR) return from_errno(errno);
  s->size = bytes;
  return FileError::none;
}

FileError FileSlots::sync(int slot) {
  Slot* s = slot_at(slot);
  if (!s || (s->kind != kRandom && s->kind != kOutput && s->kind != kAppend)) return FileError::not_open;
  if (int err = injected(FileOp::sync)) return from_errno(err);
  return ::fsync(s->fd.get()) == 0 ? FileError::none : from_errno(errno);
}

// Asks neither the fault hook nor for a result, and does nothing where the system lacks
// sync_file_range.
void FileSlots::start_writeback(int slot) {
  Slot* s = slot_at(slot);
  if (!s || (s->kind != kRandom && s->kind != kOutput && s->kind != kAppend)) return;
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(s->fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

FileError FileSlots::sync_file(std::string_view name) {
  std::filesystem::path p;
  if (FileError e = drives_.resolve(name, p); e != FileError::none) return e;
  if (wrong_kind(p)) return FileError::device_error;
  if (int err = injected(FileOp::sync)) return from_errno(err);
  // A descriptor open for reading is enough: fsync concerns the file, whichever descriptor wrote
  // to it.
  Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return from_errno(errno);
  return ::fsync(fd.get()) == 0 ? FileError::none : from_errno(errno);
}

FileError FileSlots::sync_directory(std::string_view name) {
  std::filesystem::path p;
  if (FileError e = drives_.resolve(name, p); e != FileError::none) return e;
  return sync_dir_of(p);
}

// A rename or removal is recorded in the directory, so syncing the file itself would not make it
// durable.
FileError FileSlots::sync_dir_of(const std::filesystem::path& file) const {
  if (int err = injected(FileOp::sync)) return from_errno(err);
  std::filesystem::path dir = file.parent_path();
  // A bare file name has an empty parent, which open would not accept.
  if (dir.empty()) dir = ".";
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return from_errno(errno);
  return ::fsync(fd.get()) == 0 ? FileError::none : from_errno(errno);
}

// Does not force the contents of `from` to the disk; sync them before calling when they must
// survive a power loss. An error from the directory sync comes after the rename, so `to` is then
// already the new file.
FileError FileSlots::replace(std::string_view from, std::string_view to, bool durable) {
  std::filesystem::path src, dst;
  if (FileError e = drives_.resolve(from, src); e != FileError::none) return e;
  if (FileError e = drives_.resolve(to, dst); e != FileError::none) return e;
  if (wrong_kind(src)) return FileError::device_error;
  if (int err = injected(FileOp::rename)) return from_errno(err);
  if (::rename(src.c_str(), dst.c_str()) != 0) return from_errno(errno);
  return durable ? sync_dir_of(dst) : FileError::none;
}

FileError FileSlots::remove(std::string_view name, bool durable) {
  std::filesystem::path p;
  if (FileError e = drives_.resolve(name, p); e != FileError::none) return e;
  if (wrong_kind(p)) return FileError::device_error;
  if (int err = injected(FileOp::remove)) return from_errno(err);
  // A missing file passes the kind test above and becomes not_found here.
  if (::unlink(p.c_str()) != 0) return from_errno(errno);
  return durable ? sync_dir_of(p) : FileError::none;
}

}  // namespace zel
