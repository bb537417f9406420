#include "engine/elements/MailBoxControl.h"

namespace m3 {

void MailBoxControl::checkMailBoxClose() {}

}  // namespace m3
