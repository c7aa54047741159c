#pragma once
// A save store in a fresh folder with the player profile reset around each test; Restart()
// is a new run of the game: store and profile both start from nothing.

#include "game/profile/DataManager.h"
#include "tests/framework/persistence/SaveStoreFixture.h"

namespace duskmere::test {

class ProfileFixture : public calyx::test::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        DataManager::ResetForTests();
    }
    void TearDown() override {
        DataManager::ResetForTests();
        SaveStoreFixture::TearDown();
    }
    void Restart() {
        FreshProcess();
        DataManager::ResetForTests();
    }
};

}  // namespace duskmere::test
