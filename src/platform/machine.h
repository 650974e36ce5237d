#pragma once
// The machine the programs run on: screen, keyboard, drives and file slots,
// printers and clock. It knows nothing of views, menus or records.

#include <memory>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_slots.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace zel {

struct Machine {
  Machine(Drives d, std::unique_ptr<Keyboard> k)
      : drives(std::move(d)), files(drives), keyboard(std::move(k)), printers(drives.home()) {}

  Drives drives;
  FileSlots files;
  Screen screen;
  std::unique_ptr<Keyboard> keyboard;
  Printers printers;
  Clock clock;
};

}  // namespace zel
