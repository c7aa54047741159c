#include "game/bots/IBot.h"

#include "game/bots/GreedyBot.h"

namespace duskmere {

std::unique_ptr<IBot> MakeBot(std::string_view sName) {
    if (sName == "idle") return std::make_unique<IdleBot>();
    if (sName == "greedy") return std::make_unique<GreedyBot>();
    return nullptr;
}

std::vector<std::string_view> BotNames() { return {"idle", "greedy"}; }

}  // namespace duskmere
