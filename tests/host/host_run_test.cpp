// Whole runs of kest-host on small projects: exit codes and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testbed/populated_zone.h"
#include "testbed/testbed.h"

namespace {

// The exit code stays -1 when the pipe cannot be opened, and is also -1 when the shell ended
// without a normal exit, so neither case can pass for a real exit code.
struct HostRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// How long one run may take: far beyond the longest (a road of at most 20
// s). A host that hangs is ended there, by coreutils' timeout, and the run
// fails saying so instead of holding the test until its own time limit.
constexpr int run_limit_seconds = 120;
// timeout's exit codes for a program it stopped, and for one it then killed.
constexpr int timed_out = 124;
// 128 plus 9, the number of SIGKILL.
constexpr int killed_after_time_out = 137;

// Runs the host to its end and collects all it prints. The command goes through the shell, which
// splits `arguments` at spaces, so a path in it must not contain any. Reading continues to the end
// of the output before pclose, since a child facing a full pipe that nobody reads would block.
HostRun run_host(const std::string& arguments) {
  // With -k 5, a host that ignores the first signal at 120 s is killed 5 s later. The 2>&1 merges
  // both streams, so messages can be searched in one string.
  const std::string command =
      "timeout -k 5 " + std::to_string(run_limit_seconds) + " " + std::string(KEST_HOST) + " " + arguments + " 2>&1";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, read);
  // pclose waits for the child and returns a wait status, not an exit code; the code has to be
  // taken out with the macros below.
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // ADD_FAILURE marks the test failed without leaving the function, so the caller still gets the
  // output gathered so far.
  if (run.exit_code == timed_out || run.exit_code == killed_after_time_out) {
    ADD_FAILURE() << "kest-host " << arguments << " did not end within " << run_limit_seconds << " s:\n" << run.output;
  }
  return run;
}

std::string fixture(const std::string& name) { return std::string(KEST_HOST_FIXTURES) + "/" + name; }

// Counts matches that do not overlap, since each search resumes behind the previous match. `part`
// must not be empty: the position would then never advance and the loop would not end.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(HostRunTest, RunsTheProjectUntilQuitOrTheBound) {
  // The fixture quits by itself with code 7 in its third frame. A bound of 2 frames comes first
  // and gives 0; a bound of 3 lets the quit happen in the last permitted frame, and the quit's
  // code wins. With a fixed delta, time is counted in deltas: 0.02 s at 0.01 s per frame makes 2
  // frames. When both bounds are given, the one reached first ends the run.
  const struct {
    std::string arguments;
    int exit_code;
    int frames_of_first;
  } cases[] = {
      {"--project " + fixture("quits") + " --fixed-delta 0.01", 7, 3},
      {"--project " + fixture("quits"), 7, 3},
      {"--project " + fixture("quits") + " --frames 2 --fixed-delta 0.01", 0, 2},
      {"--project " + fixture("quits") + " --frames 3 --fixed-delta 0.01", 7, 3},
      {"--project " + fixture("quits") + " --seconds 0.02 --fixed-delta 0.01", 0, 2},
      {"--project " + fixture("quits") + " --frames 100 --seconds 0.01", 0, 1},
  };
  for (const auto& c : cases) {
    const HostRun run = run_host(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.output;
    // The trailing space keeps the count to the frame lines of the autoload First; its "First
    // ready" line does not match.
    EXPECT_EQ(count_of(run.output, "[quitter] First frame "), static_cast<std::size_t>(c.frames_of_first))
        << c.arguments << "\n"
        << run.output;
  }
}

TEST(HostRunTest, AutoloadsAreCreatedInManifestOrderAndGetTheFixedDelta) {
  // 0.125 is a power of two, so it has an exact binary value and prints without rounding digits.
  const HostRun run = run_host("--project " + fixture("quits") + " --fixed-delta 0.125");
  EXPECT_EQ(run.exit_code, 7) << run.output;
  const auto first = run.output.find("[quitter] First ready");
  const auto second = run.output.find("[quitter] Second ready");
  // Both positions are asserted before they are compared: npos is the largest value, so a missing
  // second line would otherwise satisfy the less-than check.
  ASSERT_NE(first, std::string::npos) << run.output;
  ASSERT_NE(second, std::string::npos) << run.output;
  EXPECT_LT(first, second);
  // Three frames for each of the two autoloads.
  EXPECT_EQ(count_of(run.output, " delta 0.125"), 6u) << run.output;
}

TEST(HostRunTest, AFatalErrorOfTheGameCoreIsOneFailedCallAndTheRunGoesOn) {
  const HostRun run = run_host("--project " + fixture("core_fault") + " --fixed-delta 0.01");
  // Code 7 shows that the game reached its own quit after the errors, rather than being ended by
  // them.
  EXPECT_EQ(run.exit_code, 7) << run.output;
  EXPECT_EQ(count_of(run.output, "Fatal error in KestTestCoreFault::look_up_ship: Invalid definition ID."), 3u)
      << run.output;
  // As many continuation lines as errors: the code behind the failing call ran each time.
  EXPECT_EQ(count_of(run.output, "[core_fault] the frame goes on after the failed call"), 3u) << run.output;
}

TEST(HostRunTest, ProjectsThatCannotStartExitWithAMessage) {
  const std::string library = fixture("bin/libkest_host_test_extension.so");
  // Each message has to occur somewhere in the output. Cases with several messages follow one
  // failure through its layers, for example from the engine's refusal of a class to the host's
  // report that the extension refused its initialization level.
  const struct {
    std::string arguments;
    std::vector<std::string> messages;
  } cases[] = {
      {"--project " + fixture("absent"), {"kest-host: project folder \"" + fixture("absent") + "\" does not exist"}},
      {"--project " + fixture("bin"), {"kest-host: \"" + fixture("bin") + "/project.godot\" is missing"}},
      {"--project " + fixture("missing_library"),
       {"kest-host: " + fixture("missing_library") + "/test.gdextension: cannot load extension library \"" +
        fixture("missing_library") + "/../bin/libkest_absent.so\""}},
      {"--project " + fixture("missing_symbol"), {"has no entry symbol \"kest_no_such_entry\""}},
      {"--project " + fixture("no_entry_symbol"),
       {"kest-host: " + fixture("no_entry_symbol") + "/test.gdextension: [configuration] has no entry_symbol"}},
      {"--project " + fixture("future_engine"),
       {"Kest client needs Godot 99.0 or newer; this engine is 4.5", "the extension refused to load"}},
      {"--project " + fixture("broken_binding"),
       {"Class 'KestMisbound' is refused: Method 'KestMisbound::fire' has 2 parameters; its binding names 1.",
        "Kest client could not register class KestMisbound", "the extension refused the Scene initialization level"}},
      {"--project " + fixture("no_extension"),
       {"kest-host: autoload \"World\": no node class \"KestWorld\" is registered (the project folder has no "
        ".gdextension file: no extension was loaded)"}},
      {"--project " + fixture("unknown_autoload"),
       {"kest-host: autoload \"World\": no node class \"KestNoSuchWorld\" is registered"}},
      {"--project " + fixture("quits") + " --frames 0",
       {"kest-host: --frames needs a positive number, got \"0\"", "usage: kest-host"}},
      {"--project " + fixture("quits") + " --fixed-delta 1e30",
       {"kest-host: --fixed-delta is at most 3600 seconds, got \"1e30\"", "usage: kest-host"}},
      // A symbol of one of the library's dependencies is not its entry.
      {"--project " + fixture("dependency_symbol"), {"has no entry symbol \"getpid\""}},
  };
  for (const auto& c : cases) {
    const HostRun run = run_host(c.arguments);
    // A failed start has its own code, 2, distinct from 0 for a reached bound and from the 7 that
    // the fixture quits with.
    EXPECT_EQ(run.exit_code, 2) << c.arguments << "\n" << run.output;
    for (const std::string& message : c.messages) {
      EXPECT_NE(run.output.find(message), std::string::npos) << c.arguments << "\nwanted: " << message << "\ngot:\n"
                                                             << run.output;
    }
  }
}

}  // namespace

namespace {

// A run of a road fixture against the started stand-in servers, whose ports
// it takes from the environment; each of `lines` must be printed once.
void expect_road_run(kest::testbed::Testbed& testbed, const std::string& name,
                     std::initializer_list<const char*> lines) {
  // ASSERT_TRUE only returns from this helper, which is why the helper returns void. The servers
  // must be started first, because their ports are read right below.
  ASSERT_TRUE(testbed.start());
  // The host is a child process and inherits this environment, so the variables must be set before
  // run_host. The final 1 overwrites the values of an earlier road.
  setenv("KEST_ROAD_AUTH_PORT", std::to_string(testbed.auth().port()).c_str(), 1);
  setenv("KEST_ROAD_ZONE_PORT", std::to_string(testbed.zone().port()).c_str(), 1);
  const HostRun run = run_host("--project " + fixture(name) + " --seconds 20");
  // run_host returns only after the host has ended, so the servers stay up for the whole run.
  testbed.stop();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The exit code alone proves little, since a run that gets stuck and reaches the 20 s bound also
  // exits with 0. The printed lines show how far the road got, and a count of exactly one also
  // catches repeated steps.
  for (const char* line : lines) EXPECT_EQ(count_of(run.output, line), 1u) << line << "\n" << run.output;
}

TEST(HostRunTest, TheLoginRoadRunsEndToEndAgainstTheStandInServersAndExitsZero) {
  kest::testbed::Testbed testbed;
  expect_road_run(
      testbed, "login_road",
      {"[road] connected to the auth server", "[road] logged in, funds ", "[road] zone token received for zone 1",
       "[road] connected to the zone server", "[road] joined the zone as player ", "[net] WorldSnapshot ("});
}

TEST(HostRunTest, TheDemoViewShowsThePopulatedZoneAndTheFlyingPilotsHud) {
  kest::testbed::Testbed testbed;
  // Zone contents and account are put in place before expect_road_run starts the servers.
  testbed.zone().set_contents(kest::testbed::populated_zone_contents());
  testbed.accounts().add(
      {.username = "demo_pilot", .password = "demo_password", .arrival = kest::testbed::Arrival::Flying});
  expect_road_run(
      testbed, "demo_view",
      {"[view] station Kest Station (team 1) at 2500, 2500",
       "[view] 4 other ship(s) around:", "[view]   Patrol Alpha (human_frigate, team 1) at ",
       "[view]   Raider Voss (feral_marauder, team 2) at ", "[view] you: demo_pilot (human_scout) at 1000, 1000",
       "[view] HUD Shield [##########] ", "[view] HUD Structure [", "[view] HUD Energy [",
       "[view] HUD target: Raider Kell Range: ", "[view] HUD info bar: Ping: "});
}

// The shipped library alone on the demo project: the host registers the
// project's scenes, so the controller finds its chat log and main menu.
TEST(HostRunTest, TheDemoProjectStartsAtTheMainMenuWithTheShippedLibraryAlone) {
  // 30 frames of 0.02 s make 0.6 s of game time, and reaching the frame bound is what gives exit
  // code 0.
  const HostRun run = run_host(std::string("--project ") + KEST_DEMO_PROJECT + " --frames 30 --fixed-delta 0.02");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(count_of(run.output, "[UI] Entered main menu phase"), 1u) << run.output;
  // A scene that fails to load need not change the exit code, so the output is searched for the
  // message too.
  EXPECT_EQ(count_of(run.output, "Failed to load"), 0u) << run.output;
}

// A player at the screens, against the stand-in servers: from the main menu
// with typed credentials, and in test mode through the connecting screen.
TEST(HostRunTest, TheMenuRoadReachesTheZoneFromTheMainMenuAndInTestMode) {
  // One started testbed serves both roads, so the second run meets servers that the first has
  // already used.
  kest::testbed::Testbed testbed;
  ASSERT_TRUE(testbed.start());
  setenv("KEST_ROAD_AUTH_PORT", std::to_string(testbed.auth().port()).c_str(), 1);
  setenv("KEST_ROAD_ZONE_PORT", std::to_string(testbed.zone().port()).c_str(), 1);
  const struct {
    const char* mode;
    std::vector<const char*> lines;
  } roads[] = {
      {"menu",
       {"[UI] Entered main menu phase", "[player] signed up as menu_pilot with a typed password (masked: yes)",
        "[player] logged in: the zone page lists 1 zone(s)", "[player] joining Zone   1",
        "[UI] Leaving main menu phase", "[player] in the zone as player "}},
      {"test", {"[UI] Entered connecting phase", "[UI] Leaving connecting phase", "[player] in the zone as player "}},
  };
  for (const auto& road : roads) {
    // Replaced for each road and read by the child process; the ports set above stay the same.
    setenv("KEST_MENU_ROAD_MODE", road.mode, 1);
    const HostRun run = run_host("--project " + fixture("menu_road") + " --seconds 20");
    EXPECT_EQ(run.exit_code, 0) << road.mode << "\n" << run.output;
    for (const char* line : road.lines) EXPECT_EQ(count_of(run.output, line), 1u) << line << "\n" << run.output;
    // This text must not appear in either stream, in either mode.
    EXPECT_EQ(count_of(run.output, "menu-road-secret"), 0u) << run.output;
  }
  // Removed so that hosts started by later tests in this process do not inherit the mode.
  unsetenv("KEST_MENU_ROAD_MODE");
  testbed.stop();
}

}  // namespace
