/*
 * Writes small project folders to disk and checks what read_project_manifest and
 * read_extension_manifest make of them. The fixture gives each test an empty folder; a test writes
 * project.godot and perhaps some .gdextension files, reads the folder, and compares either the
 * manifest or the complete error text. Error texts begin with the path of the file at fault where
 * there is one, so the expected strings are built from the folder's path at run time.
 */
#include "host/project_manifest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace kest::host {
namespace {

namespace fs = std::filesystem;

// Owns one temporary folder, created empty before each test and deleted after it.
class ProjectFolder : public ::testing::Test {
 protected:
  // One folder per test and process: other builds may run the same tests at once.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kest_manifest_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    // Process numbers are reused, so a folder left by a run that was cut short could otherwise
    // lend its files to this test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode writes the bytes as given. The stream is a temporary, so it is closed and flushed
  // at the end of the statement, before anything reads the file.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // Turns both outcomes into a string, so a read that succeeds unexpectedly shows as "(no error)"
  // in the comparison instead of touching an error that is not there.
  std::string error_of(const std::expected<ProjectManifest, std::string>& manifest) {
    return manifest ? std::string("(no error)") : manifest.error();
  }

  fs::path folder_;
};

TEST_F(ProjectFolder, ReadsAutoloadsInOrderMainSceneAndEveryExtension) {
  write("project.godot",
        "config_version=5\n[application]\nrun/main_scene=\"res://scenes/main.tscn\"\n"
        "[autoload]\nWorld=\"KestWorld\"\nNetworkSocket=\"KestNetworkSocket\"\nAuthBridge=\"KestAuthBridge\"\n");
  // b is written before a, yet a is expected first below: the order of the extensions follows the
  // file names, not their creation.
  write("b.gdextension", "[configuration]\nentry_symbol=\"b_init\"\n[libraries]\nlinux=\"/abs/libb.so\"\n");
  // The platform's first key stands next to a plain linux key, so both could match and the choice
  // between them is visible.
  write("a.gdextension", "[configuration]\nentry_symbol=\"a_init\"\n[libraries]\n" + platform_library_keys().front() +
                             "=\"res://bin/liba.so\"\nlinux=\"other.so\"\n");
  const auto manifest = read_project_manifest(folder_);
  ASSERT_TRUE(manifest) << manifest.error();
  ASSERT_EQ(manifest->autoloads.size(), 3u);
  EXPECT_EQ(manifest->autoloads[0].name, "World");
  EXPECT_EQ(manifest->autoloads[0].class_name, "KestWorld");
  EXPECT_EQ(manifest->autoloads[1].name, "NetworkSocket");
  EXPECT_EQ(manifest->autoloads[2].class_name, "KestAuthBridge");
  EXPECT_EQ(manifest->main_scene, "res://scenes/main.tscn");
  ASSERT_EQ(manifest->extensions.size(), 2u);
  EXPECT_EQ(manifest->extensions[0].entry_symbol, "a_init");
  EXPECT_EQ(manifest->extensions[0].library, folder_ / "bin/liba.so");  // the most specific key wins
  EXPECT_EQ(manifest->extensions[1].entry_symbol, "b_init");
  // An absolute path is taken as it stands.
  EXPECT_EQ(manifest->extensions[1].library, fs::path("/abs/libb.so"));
}

TEST_F(ProjectFolder, ProjectWithoutAutoloadsOrMainSceneIsValid) {
  write("project.godot", "config_version=5\n");
  const auto manifest = read_project_manifest(folder_);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_TRUE(manifest->autoloads.empty());
  // An absent main scene is fine, but one that is present and empty is an error, as the table of
  // bad entries shows.
  EXPECT_FALSE(manifest->main_scene);
  EXPECT_TRUE(manifest->extensions.empty());
}

TEST_F(ProjectFolder, PlainLibraryPathIsRelativeToTheManifestFile) {
  fs::create_directories(folder_ / "addons");
  write("addons/x.gdextension", "[configuration]\nentry_symbol=\"x\"\n[libraries]\nlinux=\"../bin/libx.so\"\n");
  // The manifest lies one level below the project folder, so a path resolved against the wrong one
  // of the two would differ.
  const auto extension = read_extension_manifest(folder_ / "addons/x.gdextension", folder_);
  ASSERT_TRUE(extension) << extension.error();
  // Paths are compared by their parts, without resolving "..", so the expected path has to keep
  // it.
  EXPECT_EQ(extension->library, folder_ / "addons" / "../bin/libx.so");
}

TEST_F(ProjectFolder, MissingOrBadEntriesAreErrorsNamingFileAndEntry) {
  const std::string project = (folder_ / "project.godot").string();
  const std::string extension = (folder_ / "k.gdextension").string();
  // Cases with an empty project text still write project.godot: an empty file is a valid project,
  // which leaves the extension as the only source of an error.
  const struct {
    const char* project;
    const char* extension;  // null: no .gdextension file
    std::string error;
  } cases[] = {
      {"[autoload]\nWorld=KestWorld\n", nullptr,
       project + ": line 2: autoload \"World\": expected a quoted string, found KestWorld"},
      {"[autoload]\nWorld=\"*res://world.gd\"\n", nullptr,
       project + ": line 2: autoload \"World\" must map a node name to a class name, found \"*res://world.gd\""},
      {"[application]\nrun/main_scene=\"\"\n", nullptr, project + ": line 2: run/main_scene is empty"},
      {"[autoload\n", nullptr, project + ": line 1: section header without a closing ']'"},
      {"", "[libraries]\nlinux=\"a.so\"\n", extension + ": [configuration] has no entry_symbol"},
      {"", "[configuration]\nentry_symbol=\"\"\n", extension + ": line 2: entry_symbol is empty"},
      {"", "[configuration]\nentry_symbol=\"e\"\n",
       extension + ": [libraries] names no library for " + platform_library_keys().front()},
      {"", "[configuration]\nentry_symbol=\"e\"\n[libraries]\nwindows=\"a.dll\"\n",
       extension + ": [libraries] names no library for " + platform_library_keys().front()},
      {"", "[configuration]\nentry_symbol=\"e\"\n[libraries]\nlinux=a.so\n",
       extension + ": line 4: linux: expected a quoted string, found a.so"},
  };
  for (const auto& c : cases) {
    // The previous case may have left an extension file, and its error could hide the one expected
    // now.
    fs::remove(folder_ / "k.gdextension");
    write("project.godot", c.project);
    if (c.extension != nullptr) write("k.gdextension", c.extension);
    EXPECT_EQ(error_of(read_project_manifest(folder_)), c.error)
        << c.project << " / " << (c.extension ? c.extension : "");
  }
}

TEST_F(ProjectFolder, ErrorsAboutAHugeValueQuoteOnlyItsStart) {
  const std::string huge(16 << 20, 'K');
  // The huge text appears as an unquoted value, as a quoted value that is no class name, within a
  // key, as a duplicate key and behind a bad escape, so each of these messages has to shorten what
  // it quotes.
  const struct {
    std::string project;
    std::string extension;
  } cases[] = {
      {"[autoload]\nWorld=" + huge + "\n", ""},
      {"[autoload]\nWorld=\"Kest " + huge + "\"\n", ""},
      {"[autoload]\n" + huge + " x=\"KestWorld\"\n", ""},
      {"[autoload]\n" + huge + "=1\n" + huge + "=2\n", ""},
      {"", "[configuration]\nentry_symbol=\"\\q" + huge + "\"\n"},
  };
  for (const auto& c : cases) {
    write("project.godot", c.project);
    fs::remove(folder_ / "k.gdextension");
    // Here an empty string, not a null pointer, means that there is no extension file.
    if (!c.extension.empty()) write("k.gdextension", c.extension);
    const std::string error = error_of(read_project_manifest(folder_));
    // The limit leaves room for the file's path, which is part of the message.
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    // A shortened quote has to carry this ending, so a reader can tell that text was left out.
    EXPECT_NE(error.find(" bytes)"), std::string::npos) << error.substr(0, 300);
  }
}

TEST_F(ProjectFolder, AnEntryThatIsNotAReadableFileIsNamedInTheError) {
  const fs::path extension = folder_ / "kest_client.gdextension";
  const fs::path project = folder_ / "project.godot";
  write("project.godot", "config_version=5\n");
  // A directory can bear the extension's file name, so matching the name alone does not make it
  // readable.
  fs::create_directory(extension);
  EXPECT_EQ(error_of(read_project_manifest(folder_)), extension.string() + ": is a directory, not a file");
  fs::remove(extension);
  // A link to nothing still appears in the folder listing, but opening it fails.
  fs::create_symlink(folder_ / "absent.gdextension", extension);
  EXPECT_EQ(error_of(read_project_manifest(folder_)), extension.string() + ": cannot be read");
  // The broken extension is removed first, so that project.godot is the only bad entry left.
  fs::remove(extension);
  fs::remove(project);
  fs::create_directory(project);
  EXPECT_EQ(error_of(read_project_manifest(folder_)), project.string() + ": is a directory, not a file");
}

TEST_F(ProjectFolder, MissingFolderOrProjectFileIsAnError) {
  EXPECT_EQ(error_of(read_project_manifest(folder_ / "absent")),
            "project folder \"" + (folder_ / "absent").string() + "\" does not exist");
  // SetUp has created the folder but nothing in it, so this is the case of an existing folder
  // without a project file.
  EXPECT_EQ(error_of(read_project_manifest(folder_)),
            "\"" + (folder_ / "project.godot").string() + "\" is missing: not a project folder");
}

}  // namespace
}  // namespace kest::host
