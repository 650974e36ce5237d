/*
 * Converts a view's counters and group table between the common state, the control file's text and
 * the records of its journal. A TableImage is the middle form: it is taken from the state or
 * parsed from text, and written back to either. Journal records share one frame of kind, length,
 * body and checksum, with numbers stored little-endian. Writing appends a base record first and
 * change records after it; decoding walks the same layout and stops at the first record that does
 * not hold together, keeping the changes before it. No file is touched here, so the callers do the
 * reading and writing.
 */
#include "shared/views/view_journal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {
namespace {

// Five groups of 24 characters: three numbers of 5 columns and 9 characters of key.
constexpr int kGroupLine = 120;
constexpr char kBase = 'B';
constexpr char kChange = 'T';

// Little-endian numbers, at `at` or appended.
char* put32_at(char* at, std::uint32_t v) {
  // The caller provides the four bytes of room; the position after them comes back, so that calls
  // can be chained.
  for (int i = 0; i < 4; ++i) *at++ = static_cast<char>((v >> (8 * i)) & 0xff);
  return at;
}
void put16(std::string& out, int v) {
  // A negative number keeps its 16 bits: -1 is stored as FF FF, which Reader::i16 turns back into
  // -1.
  const auto u = static_cast<std::uint16_t>(v);
  const char b[2] = {static_cast<char>(u & 0xff), static_cast<char>(u >> 8)};
  out.append(b, 2);
}
void put32(std::string& out, std::uint32_t v) {
  char b[4];
  put32_at(b, v);
  out.append(b, 4);
}

// Reads little-endian numbers and byte runs from a record body; any read
// past the end marks the reader bad.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool ok() const { return ok_; }
  bool at_end() const { return pos_ == s_.size(); }
  std::uint32_t u(int bytes) {
    // The bad mark is permanent, so a caller may read several fields in a row and ask ok() once at
    // the end. pos_ stays within the size, which keeps the subtraction from wrapping.
    if (!ok_ || s_.size() - pos_ < static_cast<std::size_t>(bytes)) {
      ok_ = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s_[pos_++])) << (8 * i);
    return v;
  }
  std::int16_t i16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u(2))); }
  // The result points into the text given to the reader and lasts no longer than that text. A
  // length larger than what remains yields an empty view and marks the reader bad.
  std::string_view bytes(std::size_t n) {
    if (!ok_ || s_.size() - pos_ < n) {
      ok_ = false;
      return {};
    }
    std::string_view out = s_.substr(pos_, n);
    pos_ += n;
    return out;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// A 32-bit check of the kind, the length and the body of a record, taken
// eight bytes at a time.
std::uint32_t checksum(std::string_view framed) {
  // The seed, the multiplier and the eight-byte step are part of the journal's format: after a
  // change to them, journals already on disk would decode as torn.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ framed.size();
  std::size_t i = 0;
  for (; i + 8 <= framed.size(); i += 8) {
    std::uint64_t v = 0;
    std::memcpy(&v, framed.data() + i, 8);
    h = (h ^ v) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < framed.size(); ++i) h = (h ^ static_cast<unsigned char>(framed[i])) * 0x100000001B3ull;
  // Folds the upper half into the lower one, the half that the cast keeps.
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

// A record is built in place: its kind, room for the length, the body
// (appended by the caller), then close_frame fills in the length and adds
// the checksum.
std::string open_frame(char kind, std::size_t body_size) {
  std::string out;
  // Nine bytes surround a body: one of kind, four of length, four of checksum.
  out.reserve(body_size + 9);
  out += kind;
  out.append(4, '\0');
  return out;
}

std::string close_frame(std::string out) {
  // Takes off the kind and the length field, leaving the size of the body.
  const auto len = static_cast<std::uint32_t>(out.size() - 5);
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(1 + i)] = static_cast<char>((len >> (8 * i)) & 0xff);
  // The checksum is worked out before put32 appends it, so it covers the kind, the filled-in
  // length and the body but not itself. The length must therefore be in place first.
  put32(out, checksum(out));
  return out;
}

void put_column(std::string& line, std::size_t at, int v) {
  // Right-aligns the digits in five columns: 42 at column 10 lands in columns 13 and 14, and the
  // blanks before it stay. A 16-bit number has at most five digits.
  std::string digits = std::to_string(std::abs(v));
  if (digits.size() > 5) digits = digits.substr(digits.size() - 5);
  line.replace(at + 5 - digits.size(), digits.size(), digits);
}

std::int16_t column_number(std::string_view line, std::size_t at) {
  double v = text_value(line.substr(at, 5));
  // Written as a negated range test so that a value that is not a number fails it too. Such
  // values, fractions and numbers beyond 16 bits all give -1.
  if (!(v >= -32768 && v <= 32767) || v != std::floor(v)) return -1;
  return static_cast<std::int16_t>(v);
}

Text padded(std::string_view s, std::size_t n) {
  Text out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

}  // namespace

void TableImage::take_counters(const CommonState& st) {
  ctl_key_len = st.ctl_key_len;
  last_id = st.last_id;
  group_count = st.group_count;
  group_capacity = st.group_capacity;
  next_id = st.next_id;
  record_count = st.record_count;
}

bool TableImage::same_counters(const CommonState& st) const {
  return st.ctl_key_len == ctl_key_len && st.last_id == last_id && st.group_count == group_count &&
         st.group_capacity == group_capacity && st.next_id == next_id && st.record_count == record_count;
}

TableImage table_image(const CommonState& st) {
  TableImage t;
  t.take_counters(st);
  // A count that is negative or larger than the tables is brought into their range before it is
  // used as an index.
  const int gc = std::clamp<int>(st.group_count, 0, std::min<int>(st.group_tab.upper(1), st.group_key.upper()));
  t.groups.reserve(static_cast<std::size_t>(gc));
  for (int g = 1; g <= gc; ++g)
    t.groups.push_back({st.group_tab(1, g), st.group_tab(2, g), st.group_tab(3, g), st.group_key(g)});
  return t;
}

void restore_table(CommonState& st, const TableImage& t) {
  st.ctl_key_len = t.ctl_key_len;
  st.last_id = t.last_id;
  st.group_count = t.group_count;
  st.group_capacity = t.group_capacity;
  st.next_id = t.next_id;
  st.record_count = t.record_count;
  // State tables count from 1, the image's vector from 0. Slots beyond the image's groups keep
  // what they held; group_count tells how many are in use.
  const int most = std::min<int>(st.group_tab.upper(1), st.group_key.upper());
  for (std::size_t i = 0; i < t.groups.size() && static_cast<int>(i) < most; ++i) {
    const int g = static_cast<int>(i) + 1;
    st.group_tab(1, g) = t.groups[i].first;
    st.group_tab(2, g) = t.groups[i].count;
    st.group_tab(3, g) = t.groups[i].next;
    st.group_key(g) = t.groups[i].key;
  }
}

std::string control_text(const TableImage& t) {
  // With next_id 1 the last id, the group count and the record count are written as 0 whatever the
  // image holds, and no group lines follow.
  const bool empty = t.next_id == 1;
  std::string out;
  for (int v : {static_cast<int>(t.ctl_key_len), empty ? 0 : t.last_id, empty ? 0 : t.group_count,
                static_cast<int>(t.group_capacity), static_cast<int>(t.next_id), empty ? 0 : t.record_count})
    out += int_print(v);
  out += "\r\n";
  if (empty) return out;
  const int gc = std::min<int>(t.group_count, static_cast<int>(t.groups.size()));
  // Seven groups make two lines: groups 1 to 5 on the first, 6 and 7 on the second, whose
  // remaining 72 columns stay blank.
  for (int first = 1; first <= gc; first += 5) {
    std::string line(kGroupLine, ' ');
    for (int g = first; g < first + 5 && g <= gc; ++g) {
      const GroupSlot& s = t.groups[static_cast<std::size_t>(g - 1)];
      const std::size_t p = static_cast<std::size_t>(24 * (g - first));
      put_column(line, p, s.first);
      put_column(line, p + 5, s.count);
      put_column(line, p + 10, s.next);
      line.replace(p + 15, 9, padded(s.key, 9));
    }
    out += line + "\r\n";
  }
  return out;
}

std::optional<TableImage> parse_control_text(std::string_view text, int most_groups) {
  std::vector<std::string_view> lines;
  // A last line without a line feed still counts, and a carriage return before the line feed is
  // dropped.
  for (std::size_t p = 0; p < text.size();) {
    std::size_t end = text.find('\n', p);
    std::string_view line = text.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    p = end == std::string_view::npos ? text.size() : end + 1;
  }
  if (lines.empty()) return std::nullopt;
  std::vector<long> n;
  std::string_view h = lines[0];
  for (std::size_t p = 0; p < h.size();) {
    while (p < h.size() && (h[p] == ' ' || h[p] == ',')) ++p;
    if (p >= h.size()) break;
    std::size_t start = p;
    while (p < h.size() && h[p] != ' ' && h[p] != ',') ++p;
    char* end = nullptr;
    const std::string item(h.substr(start, p - start));
    const long v = std::strtol(item.c_str(), &end, 10);
    // The whole item must be a number, so "12x" is refused. The range test also catches what
    // strtol cut to its own limits, and makes the 16-bit casts below lossless.
    if (end == item.c_str() || *end != '\0' || v < -32768 || v > 32767) return std::nullopt;
    n.push_back(v);
  }
  if (n.size() != 6) return std::nullopt;
  TableImage t;
  t.ctl_key_len = static_cast<std::int16_t>(n[0]);
  t.last_id = static_cast<std::int16_t>(n[1]);
  t.group_count = static_cast<std::int16_t>(n[2]);
  t.group_capacity = static_cast<std::int16_t>(n[3]);
  t.next_id = static_cast<std::int16_t>(n[4]);
  t.record_count = static_cast<std::int16_t>(n[5]);
  // An empty table is brought to one form, and group lines that may follow the header are ignored.
  if (t.next_id <= 1) {
    t.last_id = t.group_count = t.record_count = 0;
    t.next_id = 1;
    return t;
  }
  if (t.group_count < 0 || t.group_count > most_groups) return std::nullopt;
  // Rounds up to whole lines: 7 groups need 7 / 5 + 1 = 2 lines besides the header.
  const std::size_t need = static_cast<std::size_t>(t.group_count / 5 + (t.group_count % 5 > 0 ? 1 : 0));
  if (lines.size() < need + 1) return std::nullopt;
  for (int g = 1; g <= t.group_count; ++g) {
    std::string line(lines[static_cast<std::size_t>((g - 1) / 5 + 1)]);
    line.resize(kGroupLine, ' ');
    const std::size_t p = static_cast<std::size_t>(24 * ((g - 1) % 5));
    // The text holds 9 characters of the key; the added blank makes the 10 that a change record
    // stores.
    t.groups.push_back({column_number(line, p), column_number(line, p + 5), column_number(line, p + 10),
                        line.substr(p + 15, 9) + " "});
  }
  return t;
}

std::string encode_base(std::string_view control) {
  std::string out = open_frame(kBase, control.size());
  out += control;
  return close_frame(std::move(out));
}

void append_change(std::string& out, const JournalChange& c, std::span<const PageRef> pages) {
  std::size_t pages_size = 0;
  // Before its bytes a page has one byte of slot, four of record number and four of length.
  for (const PageRef& p : pages) pages_size += 9 + p.bytes.size();
  // Twelve bytes of counters, two for the number of slots, 18 per slot (four numbers and a
  // 10-character key) and four for the number of pages. One slot and one page of 512 bytes give 12
  // + 2 + 18 + 4 + 521 = 557.
  const std::size_t size = 12 + 2 + c.slots.size() * 18 + 4 + pages_size;
  // `out` may already hold earlier records, so the length field and the checksum are placed
  // relative to this start.
  const std::size_t start = out.size();
  out.reserve(start + size + 9);
  out += kChange;
  out.append(4, '\0');
  for (std::int16_t v : c.counters) put16(out, v);
  put16(out, static_cast<int>(c.slots.size()));
  for (const auto& [g, s] : c.slots) {
    put16(out, g);
    put16(out, s.first);
    put16(out, s.count);
    put16(out, s.next);
    out += padded(s.key, 10);
  }
  put32(out, static_cast<std::uint32_t>(pages.size()));
  // The pages, written in place: a batch holds thousands.
  const std::size_t pages_at = out.size();
  // The pointer is taken after the resize, and `out` must not grow again until the pages are
  // written, or the pointer could dangle. The loop fills exactly pages_size bytes.
  out.resize(pages_at + pages_size);
  char* w = out.data() + pages_at;
  for (const PageRef& p : pages) {
    *w++ = static_cast<char>(p.slot);
    w = put32_at(w, static_cast<std::uint32_t>(p.record));
    w = put32_at(w, static_cast<std::uint32_t>(p.bytes.size()));
    w = std::copy(p.bytes.begin(), p.bytes.end(), w);
  }
  // The length, then the checksum of the whole frame.
  const auto len = static_cast<std::uint32_t>(out.size() - start - 5);
  for (int i = 0; i < 4; ++i) out[start + static_cast<std::size_t>(1 + i)] = static_cast<char>((len >> (8 * i)) & 0xff);
  put32(out, checksum(std::string_view(out).substr(start)));
}

std::string encode_change(const JournalChange& c) {
  std::vector<PageRef> pages;
  // The references point at the bytes inside `c`, which outlives the call.
  for (const PageWrite& p : c.pages) pages.push_back({p.slot, p.record, p.bytes});
  std::string out;
  append_change(out, c, pages);
  return out;
}

JournalContents decode_journal(std::string_view bytes) {
  JournalContents out;
  Reader r(bytes);
  while (!r.at_end()) {
    // Reads ahead on a copy; the real position moves on only once the frame has proved whole.
    Reader head = r;
    const char kind = static_cast<char>(head.u(1));
    const std::uint32_t len = head.u(4);
    // A length from a damaged record can be huge; the reader compares it with what remains before
    // taking anything.
    std::string_view body = head.bytes(len);
    const std::uint32_t sum = head.u(4);
    if (!head.ok()) {
      out.torn = true;
      break;
    }
    std::string frame(1, kind);
    put32(frame, len);
    frame += body;
    // The last test demands one base, in first place: a change before the base and a second base
    // both count as torn.
    if (checksum(frame) != sum || (kind != kBase && kind != kChange) || (kind == kBase) == out.has_base) {
      out.torn = true;
      break;
    }
    r = head;
    if (kind == kBase) {
      out.has_base = true;
      out.base = std::string(body);
      continue;
    }
    Reader b(body);
    JournalChange c;
    for (std::int16_t& v : c.counters) v = b.i16();
    const int slots = static_cast<int>(b.u(2));
    // Stopping at the first failed read keeps a false count from running on. The half-read change
    // is dropped below.
    for (int i = 0; i < slots && b.ok(); ++i) {
      const int g = b.i16();
      GroupSlot s;
      s.first = b.i16();
      s.count = b.i16();
      s.next = b.i16();
      s.key = std::string(b.bytes(10));
      c.slots.emplace_back(g, s);
    }
    const std::uint32_t pages = b.u(4);
    for (std::uint32_t i = 0; i < pages && b.ok(); ++i) {
      PageWrite p;
      p.slot = static_cast<int>(b.u(1));
      p.record = static_cast<long>(b.u(4));
      p.bytes = std::string(b.bytes(b.u(4)));
      c.pages.push_back(std::move(p));
    }
    // The body must be used up exactly; bytes left over condemn the record as much as missing
    // ones.
    if (!b.ok() || !b.at_end()) {
      out.torn = true;
      break;
    }
    out.changes.push_back(std::move(c));
  }
  return out;
}

std::string journal_name(std::string_view ctl_name) {
  // Five characters are the least that leave a name in front of the extension.
  if (ctl_name.size() < 5) return {};
  std::string ext(ctl_name.substr(ctl_name.size() - 4));
  // The extension is compared without regard to case, while the name keeps its own: "b:cust.ctl"
  // gives "b:cust.JNL".
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // An alternate screen with an index of its own keeps its journal under
  // its own name, beside its ".INS" and ".CTS".
  if (ext != ".CTL" && ext != ".CTS") return {};
  return std::string(ctl_name.substr(0, ctl_name.size() - 4)) + ".JNL";
}

}  // namespace zel
