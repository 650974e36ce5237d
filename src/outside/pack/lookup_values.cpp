// The lookups of the jobs that add records (declared in lookup_values.h).

#include "outside/pack/lookup_values.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "outside/pack/pack_host.h"
#include "shared/eval/compute_compiler.h"
#include "shared/lookup/lookup_check.h"
#include "shared/lookup/lookup_definition.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/lookup/lookup_table.h"
#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {

// Readies the state's lookup tables for one set of fields, then serves them record by record. The
// constructor reads the definitions, builds the tables and throws when a lookup field is left
// unloaded. After that the caller runs begin_record(), checks its fields with a fresh search()
// each, and calls copy_found() last, because search() fills found_ and copy_found() walks it. The
// tables live in the shared state, so the object serves just the view that was open when it was
// built.
LookupValues::LookupValues(PackHost& pack, const std::vector<int>& fields, const std::string& nothing_done)
    : pack_(pack) {
  CommonState& st = pack.state();
  Host& host = pack.host();
  st.lookup_count = 0;
  ComputeRun run;
  // The first numbered message says why (the question that may follow
  // it, whether to go on without the lookup, does not).
  const auto refuse = [&](const std::string& fallback) {
    std::string why = fallback;
    for (const std::string& m : pack.take_messages()) {
      const auto a = m.find_first_not_of(' ');
      // A numbered message is two digits and a dash after optional blanks: "  06-CANNOT READ"
      // gives "06-CANNOT READ".
      if (a != std::string::npos && m.size() > a + 2 && std::isdigit(static_cast<unsigned char>(m[a])) &&
          std::isdigit(static_cast<unsigned char>(m[a + 1])) && m[a + 2] == '-') {
        why = m.substr(a);
        break;
      }
    }
    throw JobError(why + nothing_done);
  };
  try {
    for (int f : fields) {
      if (statement_keyword(st.field_stmt(f)) != Statement::kLookup) continue;
      if (!read_lookup_definition(host, f, run)) refuse("the LOOKUP of field " + field_name(st, f) + " cannot be read");
    }
    if (st.lookup_count > 0 && build_lookup_tables(host) != 0) refuse("a lookup of the view cannot be built");
  } catch (const KeysExhausted&) {
    // The table builder asks whether to go on without a lookup.
    refuse("a lookup of the view cannot be built");
  }
  for (int f : fields)
    if (statement_keyword(st.field_stmt(f)) == Statement::kLookup && st.stmt_desc(3, 2, f) != lookup_state::kLoaded)
      refuse("the LOOKUP of field " + field_name(st, f) + " cannot be checked");
  pack.take_messages();
}

// Making the function clears not_a_key_, so a new one is needed for each field if the flag is to
// speak of that field.
LookupCheck LookupValues::search() {
  not_a_key_ = false;
  return [this](Host&, int g, std::string_view key_typed) {
    const CommonState& st = pack_.state();
    const std::size_t kl =
        std::min<std::size_t>(key_typed.size(), static_cast<std::size_t>(std::max(st.stmt_desc(2, 1, g) - 2, 0)));
    // A blank key is accepted without a search and adds nothing to found_.
    if (kl > 0 && key_typed.substr(0, kl).find_first_not_of(' ') == std::string_view::npos) return true;
    const int i = find_lookup_entry(st, g, key_typed);
    // The comma expression sets the flag and returns false.
    if (i < 0) return not_a_key_ = true, false;
    found_.emplace_back(g, lookup_entry_id(lookup_entry(st, g, i)));
    return true;
  };
}

int LookupValues::definition_of(int f) const {
  const CommonState& st = pack_.state();
  for (int k = 1; k <= st.lookup_count; ++k)
    if (std::abs(st.lookup_file(k, 1)) == f) return k;
  return 0;
}

std::string LookupValues::file_of(int f) const {
  const int k = definition_of(f);
  std::string file = k > 0 ? pack_.state().lookup_name(k, 2) : std::string();
  file.erase(file.find_last_not_of(' ') + 1);
  return file;
}

// Each found record is fetched into the state's field values, then its mapped fields are read back
// from there, so the values in the state are overwritten.
void LookupValues::copy_found(const std::function<void(int g, const std::string& value)>& put) {
  CommonState& st = pack_.state();
  for (const auto& [f, id] : found_) {
    const int k = definition_of(f);
    int reached = 0;
    if (k == 0 || !copy_from_lookup(pack_.host(), f, id, EntryWalk{reached, false})) continue;
    for (int j = 1; j <= std::min<int>(st.lookup_file(k, 4), st.lookup_map.upper(0)); ++j) {
      const int g = st.lookup_map(j, k, 1);
      // Map entries outside 1..field_count, or without a place in the record, are skipped.
      if (g < 1 || g > st.field_count || st.field_attr(attr::kRecordPos, g) < 1) continue;
      std::string v = st.field_value(g);
      v.resize(static_cast<std::size_t>(st.field_attr(attr::kLength, g)), ' ');
      put(g, v);
    }
  }
}

}  // namespace zel
