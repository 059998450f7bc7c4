// The display `none`: shows nothing. The keyboard still watches standard input.
#include "display/display_none.h"

namespace pc {
namespace {

class NoDisplay final : public Display {
  public:
    void refresh(const Frame&) override {}
    bool keyWaiting() override { return false; }
    bool showsScreen() const override { return false; }
};

}  // namespace

bool noneAvailable(std::string&) {
    return true;
}

std::unique_ptr<Display> openNone(const Settings&, std::string&) {
    return std::make_unique<NoDisplay>();
}

}  // namespace pc
