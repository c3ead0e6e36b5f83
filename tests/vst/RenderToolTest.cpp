/*
 * Runs the render tool as a child process on a private copy of the plug-in library, and checks
 * that each bad option or state file is refused with exactly one prefixed line, the expected exit
 * code, and no change to the files in the copy's folder. A good state is first made with
 * --save-state. Bad inputs are then derived from it: half of it, filler bytes, a FIFO, a 1 TiB
 * sparse file, a folder and a missing path. Finally the test checks that nothing opened the FIFO
 * and that the good state still renders.
 */
#include "PluginCopy.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

// pulsaret-render through its command line, rendering the product from a private copy of the library.
namespace
{
namespace fs = std::filesystem;

// The result of one tool run; exitCode is -1 when the process could not start or was killed after
// the timeout.
struct Run
{
    int exitCode;
    std::string output; // stdout and stderr
};

// The tool's path comes first, then the arguments in order; both stdout and stderr are asked for,
// so the returned text holds both.
Run render (const std::vector<std::string>& arguments)
{
    juce::StringArray command{PULSARET_RENDER};

    for (const auto& a : arguments)
        command.add (a);

    juce::ChildProcess process;

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {-1, "cannot start " PULSARET_RENDER};

    // Waited for before its output is read (a line or two): a tool that hangs is ended, not waited on for ever.
    if (!process.waitForProcessToFinish (60000))
    {
        // Killed so that a hung tool does not outlive the test and hold files in the folder.
        process.kill();
        return {-1, "still running after 60 s"};
    }

    // The exit code is read only after the wait succeeds, so it belongs to a finished process.
    return {(int) process.getExitCode(), process.readAllProcessOutput().toStdString()};
}

std::vector<char> readFile (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, because the stream iterator starts at
    // end-of-stream.
    return std::vector<char> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
}

void writeFile (const fs::path& path, const std::vector<char>& bytes)
{
    // A temporary stream, closed and flushed at the end of the statement; write errors are not
    // checked.
    std::ofstream (path, std::ios::binary).write (bytes.data(), (std::streamsize) bytes.size());
}

// Only the names of direct entries are collected, so two folders with the same names compare equal
// even if sizes or contents differ.
std::set<std::string> filesIn (const fs::path& folder)
{
    std::set<std::string> names;

    for (const auto& entry : fs::directory_iterator (folder))
        names.insert (entry.path().filename().string());

    return names;
}
} // namespace

TEST (RenderTool, RefusesWhatItCannotDoWithOneLineAndNoFile)
{
    // Every scratch file lives beside the library copy, so the folder snapshot sees only files
    // made by this test.
    const pulsaret_vst_test::PluginCopy plugin ({});
    const auto library = plugin.getPath().string();
    const auto folder = plugin.getPath().parent_path();
    const auto wav = (folder / "out.wav").string();

    // A state the plug-in wrote, and the same cut in half.
    const auto saved = (folder / "saved.state").string();
    const auto made = render ({library, wav, "--beats", "1", "--param", "0=0.25", "--save-state", saved});
    ASSERT_EQ (made.exitCode, 0) << made.output;
    ASSERT_TRUE (fs::remove (wav));
    const auto state = readFile (saved);
    // The state must exceed 100 bytes so that its half is a truncated but non-trivial chunk, for
    // example 1000 bytes cut to the first 500.
    ASSERT_GT (state.size(), 100u);
    const auto cut = (folder / "cut.state").string();
    writeFile (cut, std::vector<char> (state.begin(), state.begin() + (ptrdiff_t) state.size() / 2));
    const auto random = (folder / "random.state").string();
    std::vector<char> noise (4096);

    // The filler is deterministic, so the "refused this state" row sees the same bytes on every
    // run.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = (char) ((i * 7919 + 13) >> 3);

    writeFile (random, noise);
    const auto missing = (folder / "missing.state").string();
    // Anything that opened the pipe to read it would wait for a writer; the terabyte is sparse.
    const auto pipe = (folder / "pipe.state").string();
    ASSERT_EQ (::mkfifo (pipe.c_str(), 0600), 0);
    const auto huge = (folder / "huge.state").string();
    writeFile (huge, noise);
    // Growing the file to 1 << 40 bytes (1 TiB) after 4096 real bytes makes it sparse; it must be
    // refused by size before any read.
    fs::resize_file (huge, uintmax_t (1) << 40);
    // Taken after every input exists: each row must leave exactly this set, so a stray WAV,
    // partial state or deleted input shows up as a difference.
    const auto inputs = filesIn (folder);

    const auto noFolder = (folder / "no such folder" / "saved.state").string();
    // 2 is for refused input; 1 is for a failure while acting, here writing the state into a
    // folder that does not exist.
    constexpr int refused = 2, failed = 1;

    const struct
    {
        std::vector<std::string> options;
        std::string message;
        int exitCode = refused;
    } cases[] = {
        {{"--state", random}, "--state " + random + ": the plug-in refused this state"},
        {{"--state", cut}, "--state " + cut + ": the plug-in refused this state"},
        {{"--state", missing}, "--state " + missing + ": cannot read the file"},
        {{"--state", "/dev/zero"}, "--state /dev/zero: not a regular file"},
        {{"--state", pipe}, "--state " + pipe + ": not a regular file"},
        {{"--state", folder.string()}, "--state " + folder.string() + ": not a regular file"},
        {{"--state", huge}, "--state " + huge + ": the file is larger than 64 MiB, no state chunk"},
        {{"--param", "999=0.5"}, "--param 999=0.5: the plug-in has no parameter 999 (it has 47)"},
        {{"--param", "47=0.5"}, "--param 47=0.5: the plug-in has no parameter 47 (it has 47)"},
        {{"--param", "3=1.5"}, "--param 3=1.5: the value must be 0 to 1"},
        {{"--note", "0:36:200"}, "--note 0:36:200: the velocity must be a whole number from 1 to 127"},
        {{"--note", "0:36:0"}, "--note 0:36:0: the velocity must be a whole number from 1 to 127"},
        {{"--note", "0:128"}, "--note 0:128: the key must be a whole number from 0 to 127"},
        {{"--note", "-1:36"}, "--note -1:36: the beat must be a number from 0"},
        {{"--note", "0:36:100:0"}, "--note 0:36:100:0: the length must be more than 0 beats"},
        {{"--beats", "4", "--note", "4:36"}, "--note 4:36: starts at or after the end of the render (--beats)"},
        {{"--rate", "0"}, "--rate 0: the sample rate must be 8000 to 384000 Hz"},
        {{"--tempo", "0"}, "--tempo 0: the tempo must be 1 to 999 BPM"},
        // The length is known before the first block: 24000 frames a beat at 120 BPM and 48 kHz.
        {{"--beats", "44740"}, "--beats 44740: the WAV file would be too long for its header: at most 1073741814 frames of 2 channels"},
        {{"--beats", "5593", "--all-outputs"}, "--beats 5593: the WAV file would be too long for its header: at most 134217726 frames of 16 channels"},
        {{"--beats", "44739", "--block", "100000000"}, "--block 100000000: a block would hold more than 512 MiB of samples: at most 3834792 frames with 16 outputs"},
        {{"--save-state", noFolder}, "--save-state " + noFolder + ": cannot write the file", failed},
        {{"--block", "0"}, "--block 0: the block size must be a whole number of samples from 1"},
        {{"--block", "64x"}, "--block 64x: the block size must be a whole number of samples from 1"},
        {{"--play", "8:4"}, "--play 8:4: expects FROM:TO, beats from 0 with TO after FROM"},
        {{"--rate"}, "--rate: needs a value"},
        {{"--loud", "1"}, "--loud: unknown option"},
    };

    for (const auto& c : cases)
    {
        // A row's own --beats is appended after this one, so in the 4-beat row the later value is
        // the one the note is checked against.
        std::vector<std::string> arguments{library, wav, "--beats", "1"};
        arguments.insert (arguments.end(), c.options.begin(), c.options.end());
        const auto run = render (arguments);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.message;
        EXPECT_EQ (run.output, "pulsaret-render: " + c.message + "\n");
        EXPECT_EQ (filesIn (folder), inputs) << c.message;
        std::error_code ignored;
        fs::remove (wav, ignored); // so that one row's failure stays its own
    }

    // Nothing opened the pipe: a writer finds no reader on it.
    EXPECT_EQ (::open (pipe.c_str(), O_WRONLY | O_NONBLOCK), -1);
    // Under POSIX, a non-blocking write-only open of a FIFO with no reader fails with ENXIO; errno
    // is read straight after the open.
    EXPECT_EQ (errno, ENXIO);

    // The saved state is taken back: the render goes through and the WAV appears.
    const auto good = render ({library, wav, "--beats", "1", "--state", saved});
    // The saved state still loads after all the refusals.
    EXPECT_EQ (good.exitCode, 0) << good.output;
    EXPECT_TRUE (fs::exists (wav));
}
