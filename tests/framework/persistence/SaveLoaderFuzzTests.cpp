// Random and mutated inputs for the loader, bounded and seeded: it must neither crash nor
// hang, and whatever it accepts must write back to a text it reads the same way.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveTableJson.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace calyx::test {
namespace {

struct Mark : SerializableData {
    static constexpr std::string_view kTypeTag = "Duskmere.Tests.Mark";
    int id = 0;
    std::string_view TypeTag() const override { return kTypeTag; }
    void WriteJson(Json& json) const override { json["id"] = id; }
    bool ReadJson(const Json& json) override {
        id = json.at("id").get<int>();
        return true;
    }
};

constexpr int kIterations = 2000;

class SaveLoaderFuzzTest : public SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        SerializableData::Register<Mark>();
        SaveLoad::SetString("Name", "Bodrin");
        SaveLoad::SetLong("Coins", 120);
        SaveLoad::SetFloat("Speed", 0.25f);
        SaveLoad::SetBool("Music", false);
        SaveLoad::SetList<bool>("Towers", {true, false, true});
        SaveLoad::SetList<std::int16_t>("Stars", {3, 2, 1});
        SaveLoad::SetList<float>("F", {0.5f});
        SaveLoad::SetList<std::string>("S", {"x"});
        SaveLoad::SetObject("M", std::make_shared<Mark>());
        ASSERT_TRUE(SaveLoad::Save());
        m_sFile = ReadRaw(SaveFile());
        m_sPlain = PlainOfFile();
        ASSERT_FALSE(m_sPlain.empty());
    }

    std::string RandomBytes(std::size_t n, std::string_view alphabet = {}) {
        std::string s(n, '\0');
        for (char& c : s)
            c = alphabet.empty() ? static_cast<char>(m_rng() & 0xFF) : alphabet[m_rng() % alphabet.size()];
        return s;
    }

    std::string Mutate(std::string s) {
        const int edits = 1 + static_cast<int>(m_rng() % 6);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = m_rng() % s.size();
            switch (m_rng() % 5) {
                case 0: s[at] = static_cast<char>(s[at] ^ (1 << (m_rng() % 8))); break;
                case 1: s.resize(at); break;
                case 2: s.erase(at, m_rng() % 16); break;
                case 3: s.insert(at, RandomBytes(1 + m_rng() % 8, "{}[]\":,0123456789-.eE$tfnul")); break;
                default: s.insert(at, s.substr(at, m_rng() % 64)); break;
            }
        }
        return s;
    }

    // A random JSON value, up to `depth` levels deep, often shaped like a tagged list.
    Json RandomValue(int depth) {
        static const char* tags[] = {"List<Bool>", "List<Int16>", "List<Int32>", "List<Int64>", "List<Single>",
                                     "List<String>", "Duskmere.Tests.Mark", "Duskmere.SaveTable", "List<Evil>"};
        switch (m_rng() % (depth > 0 ? 9 : 6)) {
            case 0: return nullptr;
            case 1: return (m_rng() & 1) != 0;
            case 2: return static_cast<std::int64_t>(m_rng()) - (std::int64_t{1} << 31);
            case 3: return std::numeric_limits<std::uint64_t>::max() - m_rng() % 3;
            case 4: return std::ldexp(static_cast<double>(m_rng()), static_cast<int>(m_rng() % 200) - 100);
            case 5: return RandomBytes(m_rng() % 6, "ab\"\\$");
            case 6: {
                Json a = Json::array();
                for (int k = static_cast<int>(m_rng() % 4); k > 0; --k) a.push_back(RandomValue(depth - 1));
                return a;
            }
            default: {
                Json o = Json::object();
                o["$type"] = tags[m_rng() % std::size(tags)];
                Json values = Json::array();
                for (int k = static_cast<int>(m_rng() % 4); k > 0; --k) values.push_back(RandomValue(depth - 1));
                o[(m_rng() % 4) ? "$values" : "id"] = std::move(values);
                if (m_rng() % 3 == 0) o["id"] = RandomValue(depth - 1);
                return o;
            }
        }
    }

    // The valid plain text with some members replaced: still JSON, so it reaches the reader.
    std::string MutateStructure() {
        Json root = Json::parse(m_sPlain);
        for (int k = 1 + static_cast<int>(m_rng() % 3); k > 0; --k) {
            auto it = root.begin();
            std::advance(it, static_cast<long>(m_rng() % root.size()));
            it.value() = RandomValue(3);
        }
        return root.dump();
    }

    std::string NextInput(int i) {
        if (i % 6 == 5) return Encrypt::EncryptString(MutateStructure(), PassPhrase());
        switch (i % 6) {
            case 0: return RandomBytes(m_rng() % 300);
            case 1:
                return RandomBytes(4 * (m_rng() % 80),
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
            case 2: {
                std::string s = m_sFile;
                for (int k = 1 + static_cast<int>(m_rng() % 8); k > 0; --k) {
                    const std::size_t at = m_rng() % s.size();
                    s[at] = static_cast<char>(s[at] ^ (1 << (m_rng() % 8)));
                }
                return s;
            }
            case 3: return m_sFile.substr(0, m_rng() % m_sFile.size());
            default: return Encrypt::EncryptString(Mutate(m_sPlain), PassPhrase());
        }
    }

    std::mt19937 m_rng{20240101};
    std::string m_sFile;
    std::string m_sPlain;
};

TEST_F(SaveLoaderFuzzTest, RandomAndMutatedFilesNeverCrashTheLoader) {
    engine::LogCapture log;
    int accepted = 0;
    for (int i = 0; i < kIterations; ++i) {
        const std::string input = NextInput(i);
        WriteRaw(SaveFile(), input);
        FreshProcess();
        SaveLoad::Load();
        ASSERT_TRUE(SaveLoad::IsLoaded());
        SaveLoad::GetLong("Coins");
        SaveLoad::GetBool("Music");
        SaveLoad::GetFloat("Speed");
        SaveLoad::GetString("Name");
        SaveLoad::GetList<bool>("Towers");
        SaveLoad::GetObject<Mark>("M");

        // What the reader accepts must survive a write and read unchanged.
        std::string plain = Encrypt::DecryptString(input, PassPhrase());
        if (auto table = SaveTableJson::Read(plain)) {
            ++accepted;
            const std::string once = SaveTableJson::Write(*table);
            auto again = SaveTableJson::Read(once);
            ASSERT_TRUE(again) << once;
            ASSERT_EQ(SaveTableJson::Write(*again), once);
        }

        if (i % 100 == 0) {
            ++m_iUtc;  // a distinct name for each file set aside
            ASSERT_TRUE(SaveLoad::Save());
            ASSERT_FALSE(PlainOfFile().empty());
            std::filesystem::remove_all(Saves());
        }
    }
    EXPECT_GT(accepted, 0);  // the mutations do reach past the parser
}

}  // namespace
}  // namespace calyx::test
