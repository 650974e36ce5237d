#pragma once
// The read cache of the random-access slots: the file's bytes in large
// blocks (64 KiB), so that a pass over a data file in file order costs one
// read per block rather than one per record, and a walk in key order over a
// file of a few megabytes reads each block once. Writes go to the file at
// once as before (the cache never holds a byte the file does not); the
// blocks a write touches are brought up to date, or dropped when the write
// failed. At most kMostBlocks blocks are held in all; the one used longest
// ago goes first. Once the cache is full, a miss that does not continue a
// pass in file order reads only the bytes asked for, so that a random walk
// over a large file costs no more than without the cache.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class BlockCache {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kMostBlocks = 64;

  // Reads `n` bytes at `offset` of the file `fd` open on `slot` into
  // `out`; `got` is the number of bytes the file had there (fewer at its
  // end). Returns 0, or the errno of a failed read.
  int read(int slot, int fd, off_t offset, char* out, std::size_t n, std::size_t& got);
  // `n` bytes were written at `offset` through `slot`.
  void wrote(int slot, off_t offset, const char* data, std::size_t n);
  // Forgets the blocks of `slot` (it was closed, cut, failed a write, or
  // another slot wrote its file).
  void drop(int slot);
  bool holds(int slot) const;
  std::size_t blocks() const { return blocks_.size(); }

 private:
  struct Block {
    int slot = 0;
    long index = 0;      // offset / kBlockBytes
    std::string bytes;   // the file's bytes there; shorter at the end of the file
    std::uint64_t used = 0;
  };
  Block* find(int slot, long index);
  // Loads block `index` of the file; nullptr (and `err`) when the read failed.
  Block* load(int slot, int fd, long index, int& err);

  std::vector<Block> blocks_;
  std::uint64_t tick_ = 0;
  std::size_t hit_ = 0;  // the block found last
  int last_slot_ = 0;
  long last_miss_ = -2;
};

}  // namespace zel
