#include "game/bots/IBot.h"

namespace duskmere {

std::unique_ptr<IBot> MakeBot(std::string_view sName) {
    if (sName == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

std::vector<std::string_view> BotNames() { return {"idle"}; }

}  // namespace duskmere
