// FileAccess and DirAccess over the project's res:// files and the real file system.
#include "engine/io/file_access.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/main_thread.h"
#include "engine/io/dir_access.h"
#include "engine/io/project_files.h"

using namespace godot;

namespace {

// The project files are static state shared by the tests, so each test adds its own set and
// removes the directory afterwards.
class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    // Added before a.svg, so a sorted listing can't be mistaken for the order of adding.
    ProjectFiles::add_file("res://art/b.svg", "b\r\n");
    ProjectFiles::add_file("res://art/a.svg", "a");
    ProjectFiles::add_file("res://art/deep/c.svg", "c");
  }
  void TearDown() override { ProjectFiles::remove_directory("res://art"); }
};

TEST_F(FileAccessTest, ProjectFilesReadWholeWithCarriageReturnsKept) {
  const Ref<FileAccess> file = FileAccess::open("res://art/b.svg", FileAccess::READ);
  ASSERT_TRUE(file.is_valid());
  EXPECT_EQ(file->get_as_text(), String("b\r\n"));
  EXPECT_TRUE(FileAccess::open("res://art/none.svg", FileAccess::READ).is_null());
  EXPECT_TRUE(FileAccess::open("relative/path", FileAccess::READ).is_null());
}

TEST_F(FileAccessTest, ADirectoryListsItsOwnFilesSortedAndNoSubdirectories) {
  const Ref<DirAccess> directory = DirAccess::open("res://art");
  ASSERT_TRUE(directory.is_valid());
  const PackedStringArray files = directory->get_files();
  // c.svg lies in the subdirectory deep, and neither it nor the name "deep" is counted.
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0], String("a.svg"));
  EXPECT_EQ(files[1], String("b.svg"));
  EXPECT_TRUE(DirAccess::open("res://nowhere").is_null());
  ProjectFiles::remove_directory("res://art");
  // Either outcome is accepted once the files are gone: no directory at all, or one that lists
  // nothing. The null test comes first, so a null Ref is not dereferenced.
  EXPECT_TRUE(DirAccess::open("res://art").is_null() || DirAccess::open("res://art")->get_files().size() == 0);
}

TEST_F(FileAccessTest, AbsolutePathsReadTheRealFileSystem) {
  const std::string path = ::testing::TempDir() + "kest_file_access_test.txt";
  // The stream is a temporary that is destroyed at the end of this statement, so the text is
  // flushed and the file closed before it is opened for reading.
  std::ofstream(path) << "real\n";
  const Ref<FileAccess> file = FileAccess::open(path.c_str(), FileAccess::READ);
  ASSERT_TRUE(file.is_valid());
  EXPECT_EQ(file->get_as_text(), String("real\n"));
  EXPECT_TRUE(DirAccess::open(::testing::TempDir().c_str()).is_valid());
  std::remove(path.c_str());
}

}  // namespace
