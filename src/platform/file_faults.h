#pragma once
// A hook the tests install into the file slots to make file operations
// fail on purpose: the n-th open, write, truncate, sync, rename or remove
// with a chosen error, or every change after the n-th, as a killed process
// leaves its files. Without a hook the file code only tests one pointer.

namespace zel {

enum class FileOp { open, write, truncate, sync, rename, remove };

class FileFaults {
 public:
  virtual ~FileFaults() = default;
  // Called before each operation; returns 0 to let it run, or the errno
  // value it is to fail with.
  virtual int before(FileOp op) = 0;
};

// The common hook: counts the operations and fails them as set.
class CountedFaults : public FileFaults {
 public:
  enum class Mode { none, fail_once, kill_after };

  // Fails operation number n (1-based, counting every operation) with err.
  void fail_at(long n, int err) {
    mode_ = Mode::fail_once;
    at_ = n;
    err_ = err;
  }
  // Lets n operations run; every operation after them fails with EIO, so
  // that nothing more reaches the files, as if the process had died.
  void kill_after(long n) {
    mode_ = Mode::kill_after;
    at_ = n;
  }
  long count() const { return count_; }
  // True once the set failure (or the kill) has struck.
  bool struck() const { return struck_; }

  int before(FileOp op) override;

 private:
  Mode mode_ = Mode::none;
  long at_ = 0;
  int err_ = 0;
  long count_ = 0;
  bool struck_ = false;
};

}  // namespace zel
