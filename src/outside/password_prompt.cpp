/*
 * Reads a password at the cursor with its characters hidden, and holds the user at the login
 * prompt until the typed text fits the stored hash. The login prompt looks up start_access in the
 * access file, prints its prompt and calls the key reader, which begins its field where the cursor
 * was left. The text goes to the hash comparison, and the returned key code decides between help,
 * leaving and a try.
 */
#include "outside/password_prompt.h"

#include <vector>

#include "outside/access_file.h"
#include "outside/password_hash.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kPasswordWidth = 20;
constexpr int kTries = 3;
constexpr const char* kHelpTopic = "0.00.4";

}  // namespace

int read_password(Host& host, std::string& out, int width) {
  Screen& scr = host.screen();
  // Both are taken before the first drawing, as every later redraw and cursor move counts from
  // this start.
  const int row = scr.row();
  const int first = scr.col();
  out.clear();
  scr.put(row, first, std::string(static_cast<std::size_t>(width), '_'), scr.colour());
  for (;;) {
    scr.locate(row, first + static_cast<int>(out.size()));
    scr.show_cursor(true);
    const Key k = host.keyboard().wait(scr);
    scr.show_cursor(false);
    if (k.extended) {
      // With F1 at scan code 59, F1 to F3 give 59 - 54 = 5 to 7.
      if (k.scan >= scan::F1 && k.scan <= scan::F1 + 2) return k.scan - 54;
      if (k.scan == scan::F1 + 3) return key_code::kHelp;
      continue;
    }
    if (k.ch == kEnter) return key_code::kEnter;
    if (k.ch == kBackspace) {
      if (!out.empty()) out.pop_back();
    } else if (k.ch >= ' ' && static_cast<int>(out.size()) < width) {
      out += static_cast<char>(k.ch);
    } else {
      continue;
    }
    // The whole field is drawn again, so a backspace also clears its star: 3 characters in a width
    // of 20 show 3 stars and 17 underscores.
    std::string shown(out.size(), '*');
    shown.resize(static_cast<std::size_t>(width), '_');
    scr.put(row, first, shown, scr.colour());
  }
}

void ask_login_password(Host& host, const std::function<void(Host&)>& redraw) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  std::vector<AccessName> names;
  bool damaged = false;
  if (read_access_names(host, names, damaged) != FileError::none || damaged) {
    show_message(host, "240-" + access_file_name(st) + " CANNOT BE READ, ZEL ENDS");
    host.end(1);
  }
  const AccessName* entry = find_access(names, st.start_access);
  // A name that is not listed or has no hash passes without a prompt.
  if (entry == nullptr || entry->hash.empty()) return;
  if (redraw) redraw(host);  // the screen now names the access name the password is for
  // The count lives outside the rounds, so help and an empty Enter leave it unchanged.
  for (int wrong = 0;;) {
    clear_message_area(host);
    // Set before the read, because the field is drawn in the current colour.
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col + 8);
    scr.print("ENTER PASSWORD =>");
    std::string typed;
    const int key = read_password(host, typed, kPasswordWidth);
    scr.set_colour(7, 0);
    if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3) host.end(0);
    if (key == key_code::kHelp) {
      if (st.help_available > 0) show_help(host, kHelpTopic);
      if (redraw) redraw(host);
      continue;
    }
    // Enter alone (also the one that ends a full access name) is no try.
    if (typed.empty()) continue;
    const bool right = password_matches(typed, entry->hash);
    typed.assign(typed.size(), '\0');
    if (right) return;
    if (++wrong >= kTries) {
      show_message(host, "242-THREE WRONG PASSWORDS, ZEL ENDS");
      host.end(1);
    }
    show_message(host, "241-WRONG PASSWORD");
  }
}

}  // namespace zel
