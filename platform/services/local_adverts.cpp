/*
 * Passes a call's name to the callback, if one was given.
 */
#include "platform/services/local_adverts.h"

namespace fb {

void LocalAdverts::report(std::string_view call) const {
  if (report_) report_(call);
}

}  // namespace fb
