/*
 * Drives the save store through real files on disk: values go in through the setters, Save
 * enciphers the table to one Base64 line, and the getters read it back after FreshProcess makes
 * the next access load from the file again. Nearly all state is the store's own static state plus
 * two fake clocks, m_dSeconds for running time and m_iUtc for the device's date, so a test moves
 * the clocks before the call that reads them. The golden tests pin the exact bytes, while the
 * damage tests spoil the main file and tell by the value of Coins which file was loaded.
 */
#include "framework/calyx/persistence/SaveLoad.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "framework/calyx/persistence/SaveTableJson.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace calyx::test {
namespace {

// The smallest object the store can hold: a tag and two numbers. The tag goes into the saved text
// and must match at load, so changing it also changes the golden text.
struct Point : SerializableData {
    static constexpr std::string_view kTypeTag = "Duskmere.Tests.Point";
    int x = 0;
    int y = 0;
    std::string_view TypeTag() const override { return kTypeTag; }
    // Writes the members alone. The "$type" member that stands beside x and y in the golden text
    // is not added here.
    void WriteJson(Json& json) const override {
        json["x"] = x;
        json["y"] = y;
    }
    // at() throws when a member is missing and get<int>() throws when it is not a number, so
    // returning true means that both fields were read.
    bool ReadJson(const Json& json) override {
        x = json.at("x").get<int>();
        y = json.at("y").get<int>();
        return true;
    }
};

// Point has virtual functions and so is no aggregate: x and y can't be given in braces and are set
// after construction.
std::shared_ptr<Point> MakePoint(int x, int y) {
    auto p = std::make_shared<Point>();
    p->x = x;
    p->y = y;
    return p;
}

class SaveLoadTest : public SaveStoreFixture {
protected:
    // Point is registered before each test body runs, because loading has to turn the tag in the
    // file back into a Point; a file with an unknown tag counts as unreadable, as the damage tests
    // show.
    void SetUp() override {
        SaveStoreFixture::SetUp();
        SerializableData::Register<Point>();
    }

    // One entry of every kind, saved under fixed clocks.
    void SaveGoldenTable() {
        // The clock must stand at 1.5 s before Init, which anchors the store's time to it; set
        // later, LastSave in the golden text would come out different.
        m_dSeconds = 1.5;
        SaveLoad::Init();
        SaveLoad::SetString("Name", "Bodrin");
        SaveLoad::SetLong("Coins", 120);
        // The largest 64-bit unsigned number does not fit a signed one, so this entry shows that
        // the sign of the type survives the file.
        SaveLoad::SetULong("Big", std::numeric_limits<std::uint64_t>::max());
        SaveLoad::SetInt("NextLevel", -3);
        SaveLoad::SetUInt("Volume", 7);
        // The file must say 0.1. Widened to double before printing, the same float would give
        // 0.10000000149011612 and break the golden text.
        SaveLoad::SetFloat("Speed", 0.1f);
        SaveLoad::SetBool("Music", false);
        SaveLoad::SetList<bool>("Towers", {true, false, true, false});
        SaveLoad::SetList<std::int16_t>("Stars", {3, -1, 0});
        SaveLoad::SetList<std::int32_t>("I32", {std::numeric_limits<std::int32_t>::min(), 5});
        SaveLoad::SetList<std::int64_t>("I64", {std::numeric_limits<std::int64_t>::min(), 9});
        SaveLoad::SetList<float>("F", {0.5f, -1.25f});
        // The second string is an e with an acute accent as two UTF-8 bytes, then a quote and q.
        // In the file the letter stays as it is and the quote gets a backslash.
        SaveLoad::SetList<std::string>("S", {"a", "\xc3\xa9\"q"});
        SaveLoad::SetObject("Spot", MakePoint(2, -5));
        m_dSeconds = 4.2504;  // 4250 ms after the anchor's 1500
        ASSERT_TRUE(SaveLoad::Save());
    }
};

// The table of SaveGoldenTable as the file's plain text: tags, member order, number forms.
constexpr std::string_view kGoldenPlain =
    R"({"$type":"Duskmere.SaveTable","Big":18446744073709551615,"Coins":120,)"
    R"("F":{"$type":"List<Single>","$values":[0.5,-1.25]},)"
    R"("I32":{"$type":"List<Int32>","$values":[-2147483648,5]},)"
    R"("I64":{"$type":"List<Int64>","$values":[-9223372036854775808,9]},)"
    R"("LastSave":638396640027500000,"Music":false,"Name":"Bodrin","NextLevel":-3,)"
    R"("S":{"$type":"List<String>","$values":["a","é\"q"]},"Speed":0.1,)"
    R"("Spot":{"$type":"Duskmere.Tests.Point","x":2,"y":-5},)"
    R"("Stars":{"$type":"List<Int16>","$values":[3,-1,0]},)"
    R"("Towers":{"$type":"List<Bool>","$values":[true,false,true,false]},"Volume":7})";

// The same table's file under the default cipher settings; files of one build must read in
// every other, so this line may never change.
constexpr std::string_view kGoldenFile =
    "RnD40RAvcB8mrYHNREIaitYZcDqI4dcy7oiFRwwjL6opAGHMfcp2hWKLcP+yQFWoh+SI7lwpdlrP8vfelR1opagGiVDT/hEr"
    "pu038JKrren+7iu92unZwr6upPMyKg71q3noQ5+cL47omu8/uNBqhTlHdsziSTYz/vaYhaHrlItqg6FgaAQqFWE17BQ9y9zT"
    "Xxvz86rbRvASXXUE7CEeDOiFfoVfFq2Wo688S7Bb6rNo/hy3aR8QoX9wAjAUaQxr+Sdn5IqyrBlbFrC1tM8rl4A2iPUZjZaw"
    "7T2Kbvo0+/fnUgtFL3MQDoIivDb9IL3V8IY89x2hK5nNxVebVk9CS27L5AAk3IbnD7HlJu5G5U8vIbrcVYH/VP5+ED25DBNq"
    "s+jJrZAZCCb2xQKlNGqbweEn2veTCSL+aoaUmkJAIDxqOTSot1oe0c0iti6oxxPCxHsD28tD+hqWknf9sZWxcLotEXz7feSB"
    "rhea/JZgHTn08G1NdubuX/J/wEM3CEY73V8SDWvFYyxtHGXxciggjXXRRnW334vvCjPYeogRkPxZNsP3jdceNUDdF4As/Os3"
    "v3gCwBjVVwGt5GHFK7Noh2/UB1/4M7eeHCUsdnwHmA7eaHp0uPYq0RP3l4G6L7ch6PImZCamvP6uvoURlQI3fVJV9UaHDsYC"
    "wF1XeHZxxKcOapNvwYviRmFP4ROPIt5XxWS6gZeHlRNHEGZxUZ1v1sBbjxtcTINypqWZ6dxY/uOyCg2SdHkZNpH2vDL14mkK";

// SHA-1 of pass phrase + "\n" + vector for the default settings; other settings skip the
// fixed line above.
constexpr std::string_view kDefaultSettingsFingerprint = "34acb12be306472a57b57f9b216b4607ff49b418";

// Joins pass phrase and vector with a newline, hashes them and compares the 20 digest bytes as 40
// hex digits. The cast merely lets Hex see those bytes as characters.
bool DefaultCipherSettings() {
    auto d = engine::Crypto::Sha1(PassPhrase() + "\n" + std::string(Encrypt::InitVector()));
    return Hex(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())) == kDefaultSettingsFingerprint;
}

// Checks the same save in three steps: its plain text, its enciphered line against openssl's, and
// that line against the fixed one. The first two hold for whatever key and vector the build has.
TEST_F(SaveLoadTest, GoldenFileTextAndPlainJson) {
    SaveGoldenTable();
    EXPECT_EQ(PlainOfFile(), kGoldenPlain);

    // Independently: the openssl command line enciphers the golden text to our exact line.
    WriteRaw(m_dir / "golden.json", kGoldenPlain);
    // Starts at -1 so that a status which was never filled in fails the check below instead of
    // passing for success.
    int status = -1;
    // With -K and -iv openssl takes the raw key and vector and writes no salt header, and -A keeps
    // the Base64 on a single line without a newline. Without either, the output could not equal
    // the save file.
    std::string expected = Shell("openssl enc -aes-256-cbc -K " + KeyHex() + " -iv " + IvHex() +
                                     " -base64 -A -in '" + (m_dir / "golden.json").string() + "'",
                                 &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadRaw(SaveFile()), expected);

    // The skip leaves the test here, so with other cipher settings the two comparisons above have
    // still been made.
    if (!DefaultCipherSettings()) GTEST_SKIP() << "cipher settings differ from the defaults";
    EXPECT_EQ(ReadRaw(SaveFile()), kGoldenFile);
}

TEST_F(SaveLoadTest, OpensslCliReadsOurFileAndWritesOnesWeRead) {
    SaveGoldenTable();
    int status = -1;
    std::string plain = Shell("openssl enc -d -aes-256-cbc -K " + KeyHex() + " -iv " + IvHex() +
                                  " -base64 -A -in '" + SaveFile().string() + "'",
                              &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(plain, kGoldenPlain);

    // A table written by hand, with no LastSave and few entries: a file need not have been made by
    // Save to be readable.
    WriteRaw(m_dir / "theirs.json",
             R"({"$type":"Duskmere.SaveTable","Coins":77,"Towers":{"$type":"List<Bool>","$values":[true,true]}})");
    Shell("openssl enc -aes-256-cbc -K " + KeyHex() + " -iv " + IvHex() + " -base64 -A -in '" +
              (m_dir / "theirs.json").string() + "' -out '" + SaveFile().string() + "'",
          &status);
    ASSERT_EQ(status, 0);
    // The golden table with Coins = 120 is still in memory; without a fresh start the getters
    // would answer from it and not from openssl's file.
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 77);
    auto towers = SaveLoad::GetList<bool>("Towers");
    ASSERT_TRUE(towers);
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_EQ(*towers, (std::vector<bool>{true, true}));
}

// The stored width may differ from the width asked for, since integers come back 64-bit and floats
// as doubles. The getters must hide that and give the values that were set.
TEST_F(SaveLoadTest, EveryKindRoundTripsThroughTheFile) {
    SaveGoldenTable();
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetString("Name"), "Bodrin");
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 120);
    EXPECT_EQ(SaveLoad::GetULong("Big"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(SaveLoad::GetInt("NextLevel"), -3);  // read back as 64-bit, handed out as 32
    EXPECT_EQ(SaveLoad::GetUInt("Volume"), 7u);
    EXPECT_EQ(SaveLoad::GetFloat("Speed"), 0.1f);
    // The default given here is true, so false can only have come from the file.
    EXPECT_EQ(SaveLoad::GetBool("Music", true), false);
    // The device clock stands at 638'396'640'000'000'000. The save came 4250 - 1500 = 2750 ms
    // after the anchor, and at 10'000 ticks a millisecond that adds 27'500'000.
    EXPECT_EQ(SaveLoad::LastSaveTime(), 638'396'640'027'500'000);

    // A failed ASSERT inside the lambda leaves the lambda and not the test, so one missing list is
    // reported and the others are still compared.
    auto expectList = [](auto list, auto expected) {
        ASSERT_TRUE(list);
        EXPECT_EQ(*list, expected);
    };
    expectList(SaveLoad::GetList<bool>("Towers"), std::vector<bool>{true, false, true, false});
    expectList(SaveLoad::GetList<std::int16_t>("Stars"), std::vector<std::int16_t>{3, -1, 0});
    expectList(SaveLoad::GetList<std::int32_t>("I32"),
               std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::min(), 5});
    expectList(SaveLoad::GetList<std::int64_t>("I64"),
               std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min(), 9});
    expectList(SaveLoad::GetList<float>("F"), std::vector<float>{0.5f, -1.25f});
    expectList(SaveLoad::GetList<std::string>("S"), std::vector<std::string>{"a", "\xc3\xa9\"q"});

    auto spot = SaveLoad::GetObject<Point>("Spot");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, 2);
    EXPECT_EQ(spot->y, -5);

    // The element type is part of the list's kind.
    EXPECT_FALSE(SaveLoad::GetList<std::int32_t>("Stars"));
    // A number is no list of one element: a key of another kind gives an empty result.
    EXPECT_FALSE(SaveLoad::GetList<bool>("Coins"));
}

// SetList keeps the shared pointer and takes no copy. The 2 pushed after SetList is therefore in
// the file, and a caller who goes on changing a list changes what the next save writes.
TEST_F(SaveLoadTest, StoredListIsTheCallersObject) {
    auto list = std::make_shared<std::vector<std::int16_t>>(std::vector<std::int16_t>{1});
    SaveLoad::SetList("L", list);
    list->push_back(2);
    ASSERT_TRUE(SaveLoad::Save());
    FreshProcess();
    auto back = SaveLoad::GetList<std::int16_t>("L");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<std::int16_t>{1, 2}));
}

TEST_F(SaveLoadTest, FirstRunWithoutAFile) {
    EXPECT_FALSE(SaveLoad::IsLoaded());
    // The first getter triggers the load, and having no file still counts as loaded. The caller's
    // default of 0 comes back here, where the next line gets the built-in -1.
    EXPECT_EQ(SaveLoad::GetInt("NextLevel", 0), 0);
    EXPECT_TRUE(SaveLoad::IsLoaded());
    EXPECT_EQ(SaveLoad::GetInt("Missing"), -1);
    EXPECT_EQ(SaveLoad::GetLong("Missing"), -1);
    // Unsigned getters default to 0, as -1 has no unsigned form.
    EXPECT_EQ(SaveLoad::GetUInt("Missing"), 0u);
    EXPECT_EQ(SaveLoad::GetULong("Missing"), 0u);
    EXPECT_EQ(SaveLoad::GetFloat("Missing"), -1.0f);
    EXPECT_EQ(SaveLoad::GetBool("Missing"), false);
    EXPECT_EQ(SaveLoad::GetString("Missing"), "");
    EXPECT_FALSE(SaveLoad::GetObject<Point>("Missing"));
    // Reading creates nothing on disk; the file appears with the first Save.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    ASSERT_TRUE(SaveLoad::Save());
    // With exceptions off, bad text gives a discarded value, which the is_object check then
    // reports as an ordinary test failure.
    auto json = Json::parse(PlainOfFile(), nullptr, false);
    ASSERT_TRUE(json.is_object());
    // Members are in byte order and "$" sorts before the letters, so the tag comes first.
    EXPECT_EQ(json.begin().key(), "$type");
    EXPECT_TRUE(json.contains("LastSave"));
}

// Starting the store (or reading its clock) before the first access must not keep the
// file from loading, or the next save would replace the player's data.
TEST_F(SaveLoadTest, EarlyInitStillLoadsTheFileOnFirstAccess) {
    SaveLoad::SetLong("Coins", 5);
    ASSERT_TRUE(SaveLoad::Save());
    FreshProcess();
    SaveLoad::CurrentTime();
    SaveLoad::Init();
    SaveLoad::SetBool("Music", true);
    ASSERT_TRUE(SaveLoad::Save());
    FreshProcess();
    // Coins was not touched after the restart. It survives because setting Music first loaded the
    // old file and then added to that table.
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 5);
    EXPECT_EQ(SaveLoad::GetBool("Music"), true);
}

TEST_F(SaveLoadTest, DeleteSaveKeepsOnlyLastSave) {
    SaveLoad::SetLong("Coins", 5);
    ASSERT_TRUE(SaveLoad::Save());
    m_dSeconds = 2.0;
    ASSERT_TRUE(SaveLoad::DeleteSave());
    // Deleting still leaves a readable file, stamped with the time of the deletion: 2 s on the
    // running clock is 20'000'000 ticks.
    EXPECT_EQ(PlainOfFile(), R"({"$type":"Duskmere.SaveTable","LastSave":638396640020000000})");
}

// A stored value read through another getter: converted when the number fits, else an
// error (nullopt, logged).
TEST_F(SaveLoadTest, GetterConversions) {
    // 2 to the power of 40 needs more than 32 bits, so GetInt must refuse it while GetLong returns
    // it whole.
    SaveLoad::SetLong("big", std::int64_t{1} << 40);
    SaveLoad::SetLong("small", 5);
    SaveLoad::SetLong("negative", -1);
    // The three halves show rounding to the nearest even number: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2. Rounding away from zero would give 3, 4 and -3.
    SaveLoad::SetFloat("twoAndAHalf", 2.5f);
    SaveLoad::SetFloat("threeAndAHalf", 3.5f);
    SaveLoad::SetFloat("minusTwoAndAHalf", -2.5f);
    SaveLoad::SetFloat("huge", 1e30f);
    // Above 2'147'483'647, so it fits an unsigned 32-bit number but not a signed one.
    SaveLoad::SetUInt("u", 4'000'000'000u);
    SaveLoad::SetBool("flag", true);
    SaveLoad::SetString("text", "12");
    SaveLoad::SetInt("int", 1);
    ASSERT_TRUE(SaveLoad::Save());

    for (bool reloaded : {false, true}) {
        if (reloaded) FreshProcess();  // integers come back 64-bit, floats as doubles
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        // A new capture for each pass, so that the count of errors below starts from zero both
        // times.
        engine::LogCapture log;
        EXPECT_EQ(SaveLoad::GetInt("small"), 5);
        EXPECT_EQ(SaveLoad::GetInt("big"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetLong("big"), std::int64_t{1} << 40);
        EXPECT_EQ(SaveLoad::GetUInt("negative"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetULong("negative"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetInt("twoAndAHalf"), 2);
        EXPECT_EQ(SaveLoad::GetInt("threeAndAHalf"), 4);
        EXPECT_EQ(SaveLoad::GetLong("minusTwoAndAHalf"), -2);
        EXPECT_EQ(SaveLoad::GetInt("huge"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetInt("u"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetLong("u"), 4'000'000'000);
        EXPECT_EQ(SaveLoad::GetFloat("small"), 5.0f);
        EXPECT_EQ(SaveLoad::GetInt("flag"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetLong("text"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetBool("int"), std::nullopt);
        EXPECT_EQ(SaveLoad::GetString("int"), std::nullopt);
        EXPECT_FALSE(SaveLoad::GetObject<Point>("int"));
        // One error for each refusal above: nine nullopt results and the missing object. A getter
        // added to this list that fails must raise the count.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 10u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLoad - GetBool(). \"int\""));
    }
}

// A null entry differs from a missing key: HasKey finds it, and the getters return zero or an
// empty string, passing over both the built-in -1 and the caller's "x".
TEST_F(SaveLoadTest, NullReadsAsEmpty) {
    WritePlain(R"({"$type":"Duskmere.SaveTable","E":null})");
    EXPECT_TRUE(SaveLoad::HasKey("E"));
    EXPECT_EQ(SaveLoad::GetInt("E"), 0);
    EXPECT_EQ(SaveLoad::GetFloat("E"), 0.0f);
    EXPECT_EQ(SaveLoad::GetString("E", "x"), "");
}

// An entry named "$type" would take the place of the table's own tag, and the file could then no
// longer be recognised at load. The setter logs an error and stores nothing.
TEST_F(SaveLoadTest, KeysThatWouldCollideWithTagsAreRefused) {
    engine::LogCapture log;
    SaveLoad::SetString("$type", "Hacked");
    EXPECT_FALSE(SaveLoad::HasKey("$type"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLoad - Set()"));
    ASSERT_TRUE(SaveLoad::Save());
    FreshProcess();
    SaveLoad::Load();
    EXPECT_TRUE(SaveLoad::HasKey("LastSave"));
}

TEST_F(SaveLoadTest, ClockAnchorsOnceAndRoundsToMilliseconds) {
    // 2001 ms times 10'000 ticks is the 20'010'000 taken from the device clock below, which makes
    // the start the moment when the running clock stood at zero.
    m_dSeconds = 2.0006;  // 2001 ms
    SaveLoad::Init();
    EXPECT_EQ(SaveLoad::StartTime(), m_iUtc - 20'010'000);
    m_dSeconds = 5.0;
    EXPECT_EQ(SaveLoad::CurrentTime(), m_iUtc - 20'010'000 + 50'000'000);

    m_iUtc -= 3600LL * 10'000'000;  // the device clock goes back an hour
    // The hour is added back because m_iUtc has just been lowered by it: the store's time runs on
    // from the old anchor and does not follow the device clock.
    EXPECT_EQ(SaveLoad::CurrentTime(), m_iUtc + 3600LL * 10'000'000 - 20'010'000 + 50'000'000);

    // The argument is the time now, not the start. With 5 s already run, the start becomes
    // 1'000'000'000 - 50'000'000 and CurrentTime gives the argument back.
    SaveLoad::SetStartTime(1'000'000'000);
    EXPECT_EQ(SaveLoad::StartTime(), 1'000'000'000 - 50'000'000);
    EXPECT_EQ(SaveLoad::CurrentTime(), 1'000'000'000);
}

TEST_F(SaveLoadTest, LastSaveNeverDecreases) {
    m_dSeconds = 10.0;
    SaveLoad::Init();
    ASSERT_TRUE(SaveLoad::Save());
    const auto first = SaveLoad::LastSaveTime();

    m_iUtc -= 86'400LL * 10'000'000;  // a day back on the device clock
    m_dSeconds = 11.0;
    SaveLoad::SetLong("Coins", 1);  // something to write: an unchanged profile isn't stamped again
    ASSERT_TRUE(SaveLoad::Save());
    // One second of running time is 10'000'000 ticks, and the day lost on the device clock leaves
    // no trace.
    EXPECT_EQ(SaveLoad::LastSaveTime(), first + 10'000'000);

    SaveLoad::SetStartTime(m_iUtc);  // even a re-anchor to the earlier clock
    SaveLoad::SetLong("Coins", 2);
    ASSERT_TRUE(SaveLoad::Save());
    // The re-anchored clock now reads a day before the first save, so stamping with it directly
    // would go backwards. The check sets a lower bound and leaves the exact stamp open.
    EXPECT_GE(SaveLoad::LastSaveTime(), first + 10'000'000);
}

// The two files differ in Coins, so a later read shows its source: 1 means the backup was used, 2
// the main file.
class SaveLoadDamageTest : public SaveLoadTest {
protected:
    // Two good saves: the backup holds Coins = 1, the main file Coins = 2.
    void TwoGoodSaves() {
        SaveLoad::SetLong("Coins", 1);
        ASSERT_TRUE(SaveLoad::Save());
        SaveLoad::SetLong("Coins", 2);
        ASSERT_TRUE(SaveLoad::Save());
    }
};

// A save that would write what the file already holds writes nothing: the stamp stays and
// the backup keeps the previous profile instead of becoming a copy of the current one.
TEST_F(SaveLoadDamageTest, AnUnchangedProfileIsNotWrittenAgain) {
    TwoGoodSaves();
    const std::string main = ReadRaw(SaveFile()), backup = ReadRaw(BackupFile());
    const auto stamp = SaveLoad::LastSaveTime();
    for (bool callerStamps : {false, true}) {  // the profile puts its own time in before saving
        m_dSeconds += 5;
        // The caller's newer LastSave must not count as a change. After the save the old stamp is
        // back in the table too, as the last check in this loop shows.
        if (callerStamps) SaveLoad::SetLong("LastSave", SaveLoad::CurrentTime());
        ASSERT_TRUE(SaveLoad::Save());
        EXPECT_EQ(ReadRaw(SaveFile()), main);
        EXPECT_EQ(ReadRaw(BackupFile()), backup);
        EXPECT_EQ(SaveLoad::LastSaveTime(), stamp);
    }

    // A file changed behind the store's back is written again, and its good copy backed up.
    WriteRaw(SaveFile(), backup);
    // Memory holds Coins = 2 but the file now holds 1, so the save has to look at the file itself;
    // trusting what it last wrote, it would skip the write and leave 1 there.
    ASSERT_TRUE(SaveLoad::Save());
    EXPECT_EQ(ReadRaw(BackupFile()), backup);
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 2);

    // A changed value is written at once, with a new stamp.
    const std::string before = ReadRaw(SaveFile());
    SaveLoad::SetLong("Coins", 3);
    m_dSeconds += 5;
    ASSERT_TRUE(SaveLoad::Save());
    EXPECT_GT(SaveLoad::LastSaveTime(), stamp);
    EXPECT_EQ(ReadRaw(BackupFile()), before);
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 3);
}

// The backup is the replaced file itself, given the backup's name: its bytes are on disk
// already, so a save writes and flushes one file. Where no hard link can be made (here: the
// main file is a link to another file system) the backup is a copy as before.
TEST_F(SaveLoadDamageTest, TheBackupIsTheReplacedFileItselfOrACopy) {
    // Gives the file's identity, following links, or 0 when there is no such file. The word struct
    // is needed because a function of the same name hides the type.
    const auto inode = [](const std::filesystem::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    SaveLoad::SetLong("Coins", 1);
    ASSERT_TRUE(SaveLoad::Save());
    const std::string first = ReadRaw(SaveFile());
    const auto firstInode = inode(SaveFile());
    SaveLoad::SetLong("Coins", 2);
    ASSERT_TRUE(SaveLoad::Save());
    EXPECT_EQ(inode(BackupFile()), firstInode);
    // The new save must be a new file. Once the backup shares the old file's inode, writing in
    // place would change the backup as well.
    EXPECT_NE(inode(SaveFile()), firstInode);
    EXPECT_EQ(ReadRaw(BackupFile()), first);
    EXPECT_TRUE(FilesStartingWith("SaveData.sav.bak.tmp-").empty());

    struct stat here {}, shm {};
    // The device numbers are compared after both calls have succeeded, and they must differ, as a
    // hard link can't cross file systems.
    if (::stat(Saves().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string pattern = "/dev/shm/duskmere-save-XXXXXX";
    // mkstemp writes the chosen name over the X's in the string, so the path is taken from it
    // after the call.
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::filesystem::path elsewhere = pattern;
    const std::string second = ReadRaw(SaveFile());
    WriteRaw(elsewhere, second);
    // The old file has to go first, since a link can't be created under a name already in use.
    std::filesystem::remove(SaveFile());
    std::filesystem::create_symlink(elsewhere, SaveFile());
    SaveLoad::SetLong("Coins", 3);
    // The result is kept and checked after the temporary file is gone; a failing ASSERT at this
    // point would leave that file behind in /dev/shm.
    const bool saved = SaveLoad::Save();
    const std::string elsewhereAfter = ReadRaw(elsewhere);
    std::filesystem::remove(elsewhere);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(std::filesystem::is_symlink(BackupFile()));
    EXPECT_EQ(ReadRaw(BackupFile()), second);
    // The save replaced the link and did not write through it, so the file it pointed to keeps its
    // old text.
    EXPECT_EQ(elsewhereAfter, second);
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 3);
}

TEST_F(SaveLoadDamageTest, SaveKeepsThePreviousGoodFileAsBackup) {
    TwoGoodSaves();
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 2);
    // Puts the backup in the main file's place, so that the ordinary load shows what it holds.
    WriteRaw(SaveFile(), ReadRaw(BackupFile()));
    FreshProcess();
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 1);
}

TEST_F(SaveLoadDamageTest, UnreadableFilesFallBackToBackupAndAreKeptAside) {
    // Each entry breaks a different stage: the Base64, the cipher text, the JSON, the table's tag,
    // an entry's tag, an array without a tag, and a list element out of range (70000 is above the
    // Int16 limit of 32767). The last gives its length of 13 because its first byte is zero, where
    // a plain C string would end.
    const std::string damaged[] = {
        "random text that is not Base64 at all",
        "",
        ReadRaw(SaveFile()),  // filled in below: a truncated good file
        Encrypt::EncryptString("{\"$type\":\"Duskmere.SaveTable\",\"Coins\":", PassPhrase()),
        Encrypt::EncryptString(R"({"$type":"Other.Table","Coins":3})", PassPhrase()),
        Encrypt::EncryptString(R"({"$type":"Duskmere.SaveTable","X":{"$type":"System.Evil"}})", PassPhrase()),
        Encrypt::EncryptString(R"({"$type":"Duskmere.SaveTable","X":[1,2]})", PassPhrase()),
        Encrypt::EncryptString(R"({"$type":"Duskmere.SaveTable","X":{"$type":"List<Int16>","$values":[70000]}})",
                               PassPhrase()),
        std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00", 13),  // a legacy record stream
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        // Every case starts from an empty directory and an empty store, so the count of files kept
        // aside is 1 each time.
        std::filesystem::remove_all(Saves());
        FreshProcess();
        TwoGoodSaves();
        // Case 2 needs a good file to cut, and that exists only after the two saves. Its 50
        // characters are not a whole number of 4-character Base64 groups.
        const std::string bad = i == 2 ? ReadRaw(SaveFile()).substr(0, 50) : damaged[i];
        WriteRaw(SaveFile(), bad);

        FreshProcess();
        {
            engine::LogCapture log;
            SaveLoad::Load();
            EXPECT_TRUE(SaveLoad::IsLoaded());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLoad - Load()"));
        }
        EXPECT_EQ(SaveLoad::GetLong("Coins"), 1);  // from the backup
        EXPECT_EQ(ReadRaw(SaveFile()), bad);       // nothing touched by loading

        SaveLoad::SetLong("Coins", 9);
        {
            engine::LogCapture log;
            // The unreadable file is moved aside by the save and not by the load, so a session
            // that just reads leaves the disk as it was.
            ASSERT_TRUE(SaveLoad::Save());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept it as SaveData.sav.unreadable-"));
        }
        auto aside = FilesStartingWith("SaveData.sav.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].filename().string(), "SaveData.sav.unreadable-" + std::to_string(m_iUtc));
        EXPECT_EQ(ReadRaw(aside[0]), bad);

        FreshProcess();
        EXPECT_EQ(SaveLoad::GetLong("Coins"), 9);
        // The backup stays the last good file, not the unreadable one.
        WriteRaw(SaveFile(), ReadRaw(BackupFile()));
        FreshProcess();
        EXPECT_EQ(SaveLoad::GetLong("Coins"), 1);
    }
}

TEST_F(SaveLoadDamageTest, UnreadableWithoutBackupStartsEmptyAndAsideNamesDoNotCollide) {
    engine::LogCapture log;
    WriteRaw(SaveFile(), "garbage");
    SaveLoad::Load();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLoad - Load()"));
    EXPECT_FALSE(SaveLoad::HasKey("Coins"));
    ASSERT_TRUE(SaveLoad::Save());

    WriteRaw(SaveFile(), "garbage again");  // same clock, same tick stamp
    FreshProcess();
    SaveLoad::Load();
    ASSERT_TRUE(SaveLoad::Save());
    // The fake clock has not moved, so both names would carry the same stamp; the second must get
    // another name, or it would overwrite the first.
    EXPECT_EQ(FilesStartingWith("SaveData.sav.unreadable-").size(), 2u);
    EXPECT_FALSE(PlainOfFile().empty());
}

TEST_F(SaveLoadDamageTest, WriteErrorsAreReportedNotThrown) {
    // An ordinary file where the store needs a directory makes writing fail even for a user whom
    // file permissions don't stop.
    WriteRaw(m_dir / "not-a-dir", "x");
    SaveLoad::SetDataDirectory((m_dir / "not-a-dir").string());
    engine::LogCapture log;
    SaveLoad::SetLong("Coins", 3);
    EXPECT_FALSE(SaveLoad::Save());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLoad - Save()"));
    EXPECT_EQ(SaveLoad::GetLong("Coins"), 3);  // memory is intact
}

TEST_F(SaveLoadTest, CloudAdvanceNeedsAStrictlyNewerLastSave) {
    SaveLoad::SetLong("LastSave", 100);
    SaveTable cloud;
    // A cloud table without a LastSave is not ahead, nor is one with an equal stamp: 100 against
    // 100 is refused and 101 is accepted.
    EXPECT_FALSE(SaveLoad::IsCloudAdvance(cloud));
    cloud["LastSave"] = std::int64_t{100};
    EXPECT_FALSE(SaveLoad::IsCloudAdvance(cloud));
    cloud["LastSave"] = std::int64_t{101};
    EXPECT_TRUE(SaveLoad::IsCloudAdvance(cloud));
}

// These names are stored in players' files, and a file with an unknown tag is refused as a whole,
// so renaming one would make existing saves unreadable.
TEST(SaveTableJson, TagsAreFixed) {
    EXPECT_EQ(SaveTableJson::kTableTag, "Duskmere.SaveTable");
    EXPECT_EQ(SaveTableJson::ListTag<bool>(), "List<Bool>");
    EXPECT_EQ(SaveTableJson::ListTag<std::int16_t>(), "List<Int16>");
    EXPECT_EQ(SaveTableJson::ListTag<std::int32_t>(), "List<Int32>");
    EXPECT_EQ(SaveTableJson::ListTag<std::int64_t>(), "List<Int64>");
    EXPECT_EQ(SaveTableJson::ListTag<float>(), "List<Single>");
    EXPECT_EQ(SaveTableJson::ListTag<std::string>(), "List<String>");
}

}  // namespace
}  // namespace calyx::test
