// Fixture of tests that read scenes of the node library and write them.
#ifndef KS_TESTS_WRITER_TEST_UTIL_H
#define KS_TESTS_WRITER_TEST_UTIL_H

#include <gtest/gtest.h>

#include "scenegraph/core/partition/partition.h"
#include "scenegraph/nodes/node_library.h"
#include "scenegraph/nodes/node_library_state.h"

namespace kstest {

class NodeLibraryWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetNodeLibraryState();
    KsRegisterNodeLibrary();
  }
  void TearDown() override { ResetNodeLibraryState(); }
};

}  // namespace kstest

#endif
