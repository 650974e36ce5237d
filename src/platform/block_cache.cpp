#include "platform/block_cache.h"

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

// Reads up to n bytes at offset; the bytes read, or -1 with errno.
ssize_t read_at(int fd, char* out, std::size_t n, off_t offset) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out + done, n - done, offset + static_cast<off_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

BlockCache::Block* BlockCache::find(int slot, long index) {
  // A pass in file order asks for the same block many times in a row.
  if (hit_ < blocks_.size() && blocks_[hit_].slot == slot && blocks_[hit_].index == index) return &blocks_[hit_];
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].slot == slot && blocks_[i].index == index) {
      hit_ = i;
      return &blocks_[i];
    }
  }
  return nullptr;
}

bool BlockCache::holds(int slot) const {
  return std::any_of(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.slot == slot; });
}

void BlockCache::drop(int slot) {
  std::erase_if(blocks_, [&](const Block& b) { return b.slot == slot; });
  if (last_slot_ == slot) last_miss_ = -2;
}

BlockCache::Block* BlockCache::load(int slot, int fd, long index, int& err) {
  std::string bytes(kBlockBytes, '\0');
  const ssize_t n = read_at(fd, bytes.data(), bytes.size(), static_cast<off_t>(index) * static_cast<off_t>(kBlockBytes));
  if (n < 0) {
    err = errno;
    return nullptr;
  }
  bytes.resize(static_cast<std::size_t>(n));
  Block* b = nullptr;
  if (blocks_.size() < kMostBlocks) {
    b = &blocks_.emplace_back();
  } else {
    b = &*std::min_element(blocks_.begin(), blocks_.end(), [](const Block& x, const Block& y) { return x.used < y.used; });
  }
  b->slot = slot;
  b->index = index;
  b->bytes = std::move(bytes);
  return b;
}

int BlockCache::read(int slot, int fd, off_t offset, char* out, std::size_t n, std::size_t& got) {
  got = 0;
  const off_t block = static_cast<off_t>(kBlockBytes);
  // A miss on a full cache that does not follow the last miss reads the
  // bytes alone.
  const long first = static_cast<long>(offset / block);
  if (blocks_.size() >= kMostBlocks && find(slot, first) == nullptr &&
      !(slot == last_slot_ && (first == last_miss_ + 1 || first == last_miss_))) {
    const ssize_t r = read_at(fd, out, n, offset);
    if (r < 0) return errno;
    got = static_cast<std::size_t>(r);
    return 0;
  }
  while (got < n) {
    const off_t at = offset + static_cast<off_t>(got);
    const long index = static_cast<long>(at / block);
    Block* b = find(slot, index);
    if (b == nullptr) {
      int err = 0;
      if ((b = load(slot, fd, index, err)) == nullptr) return err;
      last_slot_ = slot;
      last_miss_ = index;
    }
    b->used = ++tick_;
    const auto in = static_cast<std::size_t>(at - static_cast<off_t>(index) * block);
    if (in >= b->bytes.size()) break;  // the end of the file
    const std::size_t take = std::min(n - got, b->bytes.size() - in);
    std::memcpy(out + got, b->bytes.data() + in, take);
    got += take;
    if (b->bytes.size() < kBlockBytes && in + take == b->bytes.size()) break;
  }
  return 0;
}

void BlockCache::wrote(int slot, off_t offset, const char* data, std::size_t n) {
  const off_t block = static_cast<off_t>(kBlockBytes);
  for (Block& b : blocks_) {
    if (b.slot != slot) continue;
    const off_t start = static_cast<off_t>(b.index) * block;
    // A write past the end of a short block leaves a gap of zero bytes.
    if (offset >= start + block) {
      b.bytes.resize(kBlockBytes, '\0');
      continue;
    }
    const off_t from = std::max(offset, start), to = std::min(offset + static_cast<off_t>(n), start + block);
    if (from >= to) continue;
    const auto in = static_cast<std::size_t>(from - start), len = static_cast<std::size_t>(to - from);
    // A block shorter than kBlockBytes ends where the file ended; the file
    // grows by the write (a gap reads as zero bytes, as the file's would).
    if (in + len > b.bytes.size()) b.bytes.resize(in + len, '\0');
    std::memcpy(b.bytes.data() + in, data + (from - offset), len);
  }
}

}  // namespace zel
