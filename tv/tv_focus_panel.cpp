/*
 * Turns the rows of names on an object into a checked focus table and holds the ticket of the
 * entry it placed with the focus manager. Showing the object hands the table over through Hand;
 * hiding it or setting new rows ends that ticket first. Table builds once and shares the result
 * until SetTable resets it.
 */
#include "tv/tv_focus_panel.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace App {

std::shared_ptr<const FocusTable> TVFocusPanel::Table() {
    // A failed build is remembered too, as nullptr, so a broken table logs its error once rather
    // than at each showing.
    if (mChecked) return mBuilt;
    mChecked = true;
    FocusTable table;
    for (size_t i = 0; i < mTable.size(); ++i) {
        if (mTable[i].size() != 5) {
            engine::Log::Error("focus table of " + Owner().Path() + ": row " + std::to_string(i) +
                               " has " + std::to_string(mTable[i].size()) +
                               " names; each row is item, up, down, left, right");
            return nullptr;
        }
        FocusRow row;
        for (size_t c = 0; c < 5; ++c) row[c] = mTable[i][c];
        table.push_back(std::move(row));
    }
    if (const std::string problem = CheckFocusTable(table, mBasePath); !problem.empty()) {
        engine::Log::Error("focus table of " + Owner().Path() + ": " + problem);
        return nullptr;
    }
    mBuilt = std::make_shared<const FocusTable>(std::move(table));
    return mBuilt;
}

void TVFocusPanel::SetTable(const FocusTable& table) {
    mTable.assign(table.size(), {});
    for (size_t i = 0; i < table.size(); ++i) mTable[i].assign(table[i].begin(), table[i].end());
    mChecked = false;
    mBuilt = nullptr;
    // Without a ticket nothing is on the stack or on its way there, so only the rows change.
    if (!mTicket) return;
    // The old ticket must end before Hand overwrites mTicket, or a pushed table would stay on the
    // stack with nothing left to pop it.
    if (TVFocusManager::instance) TVFocusManager::instance->EndFocusData(mTicket);
    mTicket = 0;
    Hand();
}

void TVFocusPanel::Hand() {
    TVFocusManager* m = TVFocusManager::instance;
    std::shared_ptr<const FocusTable> table = Table();
    if (!m || !table) return;
    mTicket = mReplace ? m->ReplaceFocusData(table, mBasePath) : m->PushFocusData(table, mBasePath);
}

void TVFocusPanel::OnEnable() {
    mWaiting = TVFocusManager::instance == nullptr;
    if (!mWaiting) Hand();
}

void TVFocusPanel::OnStart() {
    if (mWaiting && IsActiveAndEnabled()) Hand();
    mWaiting = false;
}

void TVFocusPanel::OnDisable() {
    mWaiting = false;
    if (mTicket && TVFocusManager::instance) TVFocusManager::instance->EndFocusData(mTicket);
    // Cleared so that SetTable on a hidden object hands nothing over.
    mTicket = 0;
}

void TVFocusPanel::Register() {
    // Starts after the focus manager, so a panel shown at load hands its table over.
    engine::TypeRegistry::Global()
        .Add<TVFocusPanel>("App.TVFocusPanel")
        .RunOrder(50)
        .Field("mTable", &TVFocusPanel::mTable)
        .Field("mBasePath", &TVFocusPanel::mBasePath)
        .Field("mReplace", &TVFocusPanel::mReplace);
}

}  // namespace App
