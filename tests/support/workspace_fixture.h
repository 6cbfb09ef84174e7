#pragma once
#include "app/core/workspace.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

namespace tessivo::testing {

// A workspace whose program and temporary folders are a fresh private folder,
// and a recording window.
class WorkspaceTest : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    Workspace workspace;
    FakeInteraction ui;

    WorkspaceTest() {
        workspace.programFolder = folder.path();
        workspace.tempFolder = folder.path();
    }
    std::string pathOf(const std::string& name) const { return folder.path() + "/" + name; }
};

} // namespace tessivo::testing
