// Writes contact sheets (PNG) of every sprite in the manifest, grouped by top folder, so the
// art can be checked by eye: art_sheets OUT_DIR [PREFIX]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_sheets OUT_DIR [NAME_PREFIX]\n");
        return 2;
    }
    const fs::path content = DUSKMERE_CONTENT_DIR;
    const std::string prefix = argc > 2 ? argv[2] : "";
    std::ifstream in(content / "art" / "manifest.json");
    nlohmann::json m = nlohmann::json::parse(in);
    std::map<std::string, std::vector<nlohmann::json>> groups;
    for (auto& s : m["sprites"]) {
        std::string name = s["name"];
        if (name.rfind(prefix, 0) != 0) continue;
        // enemies/HalfStep/walk_0 -> enemies/HalfStep; fx/spark -> fx
        const std::size_t first = name.find('/');
        const std::size_t second = name.find('/', first + 1);
        std::string key = second == std::string::npos ? name.substr(0, first) : name.substr(0, second);
        groups[key].push_back(s);
    }
    SDL_Init(SDL_INIT_VIDEO);
    fs::create_directories(argv[1]);
    const int cell = 132, cols = 10;
    for (auto& [key, list] : groups) {
        const int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
        int maxW = cell;
        for (auto& s : list) maxW = std::max(maxW, std::min(1100, s["size"][0].get<int>()));
        const int cw = list.size() == 1 ? maxW : cell;
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cw * std::min<int>(cols, list.size()), cw * rows, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 34, 60, 255));
        for (std::size_t i = 0; i < list.size(); ++i) {
            SDL_Surface* img = IMG_Load((content / list[i]["path"].get<std::string>()).string().c_str());
            if (!img) continue;
            SDL_Rect dst{static_cast<int>(i % cols) * cw, static_cast<int>(i / cols) * cw, img->w, img->h};
            if (img->w > cw || img->h > cw) {
                const float k = static_cast<float>(cw) / std::max(img->w, img->h);
                dst.w = static_cast<int>(img->w * k);
                dst.h = static_cast<int>(img->h * k);
                SDL_BlitScaled(img, nullptr, sheet, &dst);
            } else {
                dst.x += (cw - img->w) / 2;
                dst.y += (cw - img->h) / 2;
                SDL_BlitSurface(img, nullptr, sheet, &dst);
            }
            SDL_FreeSurface(img);
        }
        std::string file = key;
        std::replace(file.begin(), file.end(), '/', '_');
        IMG_SavePNG(sheet, (fs::path(argv[1]) / (file + ".png")).string().c_str());
        SDL_FreeSurface(sheet);
    }
    SDL_Quit();
    return 0;
}
