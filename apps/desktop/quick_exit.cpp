#include "apps/desktop/quick_exit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "apps/desktop/desktop_boot.h"

namespace fb {

void exitAtOnce(SavedProgress& progress, int code) {
  // Every change is saved as it is made; only one whose save failed is still waiting.
  if (progress.store) progress.store->saveIfPending();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace fb
