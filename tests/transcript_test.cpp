// Every transcript of tests/transcripts replays to the letter.

#include "support/transcript.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "example_network.h"
#include "support/network_state.h"

namespace {

// Each parameter is the path of one transcript file, and each path becomes one Replays case.
class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, Replays) {
    // The result's message is streamed only when the replay fails, so the report shows where the
    // replay went wrong.
    auto result = vexlab::test::run_transcript_file(GetParam());
    EXPECT_TRUE(result.passed) << result.message;
}

// Builds the case name from the file's stem and turns every character that is not a letter or
// digit into an underscore, so "ospf-areas.txt" gives "ospf_areas"; the cast keeps isalnum away
// from negative char values.
std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The file list is read when the suite is instantiated, so a new file in the transcripts directory
// adds a case without changing this test.
INSTANTIATE_TEST_SUITE_P(
    Files, Transcript, ::testing::ValuesIn(vexlab::test::transcript_files(VEXLAB_TRANSCRIPTS_DIR)),
    test_name);

// A network kept beside the transcripts as an exported file, with its
// source in the example form, is that source's export: the source a reader
// edits is the network the transcripts replay.
TEST(TranscriptNetworks, AnExportedFileBesideItsSourceIsThatSourcesExport) {
    namespace fs = std::filesystem;
    vexlab::test::DefaultNetwork net;
    int compared = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(VEXLAB_TRANSCRIPTS_DIR) / "networks")) {
        // A source is compared only when an ".exp" file with the same stem sits beside it, so
        // "lab.net" pairs with "lab.exp"; a source with no such file is skipped.
        if (entry.path().extension() != ".net") continue;
        const fs::path exported = fs::path(entry.path()).replace_extension(".exp");
        if (!fs::exists(exported)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto network = vexlab::examples::parse_example(
            vexlab::test::read_file(entry.path().string()), entry.path().filename().string());
        // The export must match the kept file exactly, character for character.
        EXPECT_EQ(vexlab::examples::export_text(net.app.session, network),
                  vexlab::test::read_file(exported.string()));
        ++compared;
    }
    // Fails the test if no pair was found, so the loop cannot pass without comparing anything.
    EXPECT_GE(compared, 1);
}

TEST(TranscriptRunner, ReportsTheFirstDifferenceWithItsLine) {
    // The third line of the transcript is the one expected to differ, so the message must name it
    // as "probe.txt:3".
    auto result = vexlab::test::run_transcript("@mode router\nR1>enable\nR1>\n", "probe.txt");
    EXPECT_FALSE(result.passed);
    EXPECT_NE(result.message.find("probe.txt:3"), std::string::npos) << result.message;
    auto bad = vexlab::test::run_transcript("@mode nowhere\nR1>\n", "bad.txt");
    EXPECT_FALSE(bad.passed);
    EXPECT_NE(bad.message.find("unknown mode"), std::string::npos);
}

// A trailing star makes the expected box text a prefix: "sorry!Number of" matches but
// "sorry!Letters" does not, and without the star the whole box text must be equal, which fails.
TEST(TranscriptRunner, AMessageEndingInAStarMatchesTheBeginningOfTheBox) {
    const std::string session =
        "@mode router\n@set R1 lineconsole_pass = cisco\n@message sorry!Number of *\n"
        "password:*****{\"ciscox\"}\n";
    EXPECT_TRUE(vexlab::test::run_transcript(session, "star.txt").passed);
    const std::string other =
        "@mode router\n@set R1 lineconsole_pass = cisco\n@message sorry!Letters *\n"
        "password:*****{\"ciscox\"}\n";
    EXPECT_FALSE(vexlab::test::run_transcript(other, "star.txt").passed);
    const std::string whole =
        "@mode router\n@set R1 lineconsole_pass = cisco\n@message sorry!Number of\n"
        "password:*****{\"ciscox\"}\n";
    EXPECT_FALSE(vexlab::test::run_transcript(whole, "star.txt").passed);
}

TEST(TranscriptRunner, NetworkFilesAreFoundBesideTheTranscript) {
    auto no_lab = vexlab::test::run_transcript("@mode network\n@example Nowhere\nR1>\n", "lab.txt");
    EXPECT_FALSE(no_lab.passed);
    EXPECT_NE(no_lab.message.find("Not able to find the Lab Path: Nowhere"), std::string::npos)
        << no_lab.message;
    auto no_file = vexlab::test::run_transcript("@load\nR1>\n", "net.txt");
    EXPECT_FALSE(no_file.passed);
    EXPECT_NE(no_file.message.find("@load <file>"), std::string::npos) << no_file.message;
}

// A refused file shows the console's box and the session goes on; only a box
// the file does not expect fails it.
TEST(TranscriptRunner, ARefusedNetworkFileIsABoxOfTheSession) {
    const std::string expected =
        "@mode network\n@open nowhere.exp\n"
        "@message The network file could not be loaded.*\nR1>\n";
    // The third argument is the folder the file is looked up in, which is why the expected message
    // shows "/tmp/nowhere.exp".
    auto refused = vexlab::test::run_transcript(expected, "net.txt", "/tmp");
    EXPECT_TRUE(refused.passed) << refused.message;
    auto unexpected =
        vexlab::test::run_transcript("@mode network\n@open nowhere.exp\nR1>\n", "net.txt", "/tmp");
    EXPECT_FALSE(unexpected.passed);
    EXPECT_NE(
        unexpected.message.find("an unexpected message box: The network file could not be loaded.\n"
                                "/tmp/nowhere.exp"),
        std::string::npos)
        << unexpected.message;
    // A box that is expected but holds other text is reported by its number, counted from 1.
    auto other = vexlab::test::run_transcript(
        "@mode network\n@open nowhere.exp\n@message Load Lab Success\nR1>\n", "net.txt", "/tmp");
    EXPECT_FALSE(other.passed);
    EXPECT_NE(other.message.find("message box 1 differs"), std::string::npos) << other.message;
}

}  // namespace
