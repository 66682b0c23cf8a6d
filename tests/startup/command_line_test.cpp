// The command line: which parameter lists are accepted and what they set, and
// the exact usage text with the status of every refusal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "base/text_sink.h"
#include "startup/command_line.h"
#include "startup/expected_usage.h"
#include "startup/option_values.h"
#include "startup/usage_text.h"

namespace arcweave {

namespace {

struct Parsed {
  std::optional<RunOptions> options;  // set when the command line was accepted
  int status = 0;
  std::string console;
};

Parsed parse(const std::vector<std::string>& arguments) {
  TextSink console = memorySink("console");
  Parsed parsed;
  try {
    RunOptions options = parseCommandLine(arguments, console);
    if (options.request == RunOptions::Request::Run) checkOptionValues(options, console);
    parsed.options = options;
  } catch (const RunStop& stop) {
    parsed.status = stop.status;
    EXPECT_EQ(stop.report, "") << "a refused command line says nothing on standard error";
  }
  parsed.console = std::string(sinkText(console));
  return parsed;
}

const std::string kName40 = "Abcdefghij_123456789_abcdefghij_12345678";

struct Accepted {
  std::vector<std::string> arguments;
  bool tangentStart, includePoints, tangentCylinders;
  std::string patchName, inputName, sceneName;
};

TEST(CommandLine, AcceptedCommandLinesSetTheirOptions) {
  // clang-format off
  const Accepted cases[] = {
      {{"in.txt", "out.inc"}, false, false, false, "Torus_Patch", "in.txt", "out.inc"},
      {{"-T", "in.txt", "out.inc"}, true, false, false, "Torus_Patch", "in.txt", "out.inc"},
      {{"/t", "in.txt", "out.inc"}, true, false, false, "Torus_Patch", "in.txt", "out.inc"},
      {{"-tangent", "in.txt", "out.inc"}, true, false, false, "Torus_Patch", "in.txt", "out.inc"},
      {{"-Tx", "-t", "in.txt", "out.inc"}, true, false, false, "Torus_Patch", "in.txt", "out.inc"},
      {{"-p", "/C", "in.txt", "out.inc"}, false, true, true, "Torus_Patch", "in.txt", "out.inc"},
      {{"/P", "-c", "-p", "-T", "a", "b"}, true, true, true, "Torus_Patch", "a", "b"},
      // The letter of -nMyName is N: the name is the next parameter.
      {{"-nMyName", "a", "b", "c"}, false, false, false, "a", "b", "c"},
      {{"-n", "First", "/N", "Second", "in", "out"}, false, false, false, "Second", "in", "out"},
      {{"-n", kName40 + "_more", "in", "out"}, false, false, false, kName40, "in", "out"},
      // The cut comes first, so a bad 41st character is gone before the check.
      {{"-n", kName40 + "-", "in", "out"}, false, false, false, kName40, "in", "out"},
      {{"-n", "Union", "in", "out"}, false, false, false, "Union", "in", "out"},
      {{"-n", "_9", "in", "out"}, false, false, false, "_9", "in", "out"},
      {{"-n", "Z", "in", "out"}, false, false, false, "Z", "in", "out"},
      // After the input file name the next parameter is the scene file, whatever it looks like.
      {{"in.txt", "-t"}, false, false, false, "Torus_Patch", "in.txt", "-t"},
      {{"-t", "in.txt", "/p"}, true, false, false, "Torus_Patch", "in.txt", "/p"},
      // A parameter with a "/" after its first character is an absolute path.
      {{"/home/me/in.txt", "/tmp/out.inc"}, false, false, false, "Torus_Patch", "/home/me/in.txt",
       "/tmp/out.inc"},
      {{"/t", "/home/in.txt", "out"}, true, false, false, "Torus_Patch", "/home/in.txt", "out"},
      // After -- the next two parameters are the file names, whatever they look like.
      {{"--", "-t", "-p"}, false, false, false, "Torus_Patch", "-t", "-p"},
      {{"-p", "--", "/t", "--help"}, false, true, false, "Torus_Patch", "/t", "--help"},
      // A lone - is standard input or output.
      {{"-", "-"}, false, false, false, "Torus_Patch", "-", "-"},
      {{"-t", "-", "out.inc"}, true, false, false, "Torus_Patch", "-", "out.inc"},
  };
  // clang-format on
  for (const Accepted& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Parsed parsed = parse(c.arguments);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.console;
    EXPECT_EQ(parsed.console, "");
    EXPECT_EQ(parsed.options->tangentStart, c.tangentStart);
    EXPECT_EQ(parsed.options->includePoints, c.includePoints);
    EXPECT_EQ(parsed.options->tangentCylinders, c.tangentCylinders);
    EXPECT_EQ(parsed.options->patchName, c.patchName);
    EXPECT_EQ(parsed.options->inputName, c.inputName);
    EXPECT_EQ(parsed.options->sceneName, c.sceneName);
  }
}

TEST(CommandLine, UnacceptableCommandLinesGetTheUsageTextAndStatusTwo) {
  // clang-format off
  const std::vector<std::string> cases[] = {
      {},
      {"in.txt"},
      {"-t", "-p"},
      {"-t", "-p", "-c"},
      {"-x", "in.txt", "out.inc"},
      {"-", "in.txt", "out.inc"},
      {"/", "in.txt", "out.inc"},
      {"-1", "in.txt", "out.inc"},
      {"in.txt", "out.inc", "-t"},
      {"in.txt", "out.inc", "extra"},
      {"-n", "name"},
      {"-n", "name", "in.txt"},
      {"-t", "-n"},
      {"in.txt", "out.inc", "-n"},
      // The command line is refused before the name is looked at.
      {"-n", "union", "in.txt"},
      {"-n", "Bad-Name", "-x", "in.txt", "out.inc"},
      {"--", "in.txt"},
      {"--", "in.txt", "out.inc", "extra"},
      {"--x", "in.txt", "out.inc"},
      {"--helpme", "in.txt", "out.inc"},
      {"-x", "--help"},
      // After an unknown option, help is no longer what was asked for.
      {"-x", "--help", "in.txt", "out.inc"},
      {"-x", "-h", "in.txt", "out.inc"},
      {"-r", "0.2", "in.txt"},
      {"-k", "0.2", "in.txt"},
      {"in.txt", "out.inc", "-k"},
      // A pipe starts at its first corner: no point is left for a tangent.
      {"-k", "1", "-t", "in.txt", "out.inc"},
      {"/T", "-K", "0.5", "in.txt", "out.inc"},
      // Refused before its radius is looked at.
      {"-t", "-k", "0", "in.txt", "out.inc"},
      // No file has an empty name.
      {"", "out.inc"},
      {"in.txt", ""},
      {"-s", "", "in.txt", "out.inc"},
  };
  // clang-format on
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.console, usageText());
  }
}

TEST(CommandLine, ANameThatIsNoSceneIdentifierIsRefusedAsGiven) {
  // clang-format off
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-n", "Torus-Patch", "in.txt", "out.inc"}, "Torus-Patch"},
      {{"-n", "9Foo", "in.txt", "out.inc"}, "9Foo"},
      {{"-n", "union", "in.txt", "out.inc"}, "union"},
      {{"-n", "x", "in.txt", "out.inc"}, "x"},
      {{"-n", "", "in.txt", "out.inc"}, ""},
      {{"-n", "My Patch", "in.txt", "out.inc"}, "My Patch"},
      {{"-n", "Caf\xc3\xa9", "in.txt", "out.inc"}, "Caf\xc3\xa9"},
      // The parameter after -n is the name even when it looks like an option.
      {{"-n", "-t", "in.txt", "out.inc"}, "-t"},
      // The name is reported after the cut to 40 characters.
      {{"-n", "1" + kName40, "in.txt", "out.inc"}, ("1" + kName40).substr(0, 40)},
      // Only the last -n counts, valid names before it included.
      {{"-n", "Good", "-n", "torus", "in.txt", "out.inc"}, "torus"},
      // Neither the name nor its texture's name may be one the file declares
      // itself, whatever the options.
      {{"-n", "Points", "in.txt", "out.inc"}, "Points"},
      {{"-n", "Point", "in.txt", "out.inc"}, "Point"},
      {{"-n", "Minor_Radius", "in.txt", "out.inc"}, "Minor_Radius"},
      {{"-n", "Point_Radius", "-p", "in.txt", "out.inc"}, "Point_Radius"},
      {{"-n", "Point_Texture", "in.txt", "out.inc"}, "Point_Texture"},
      {{"-n", "Tangent_Radius", "in.txt", "out.inc"}, "Tangent_Radius"},
      {{"-n", "Tangent_Length", "in.txt", "out.inc"}, "Tangent_Length"},
      {{"-n", "Tangent_Texture_In", "in.txt", "out.inc"}, "Tangent_Texture_In"},
      {{"-n", "Tangent_Texture_Out", "-c", "in.txt", "out.inc"}, "Tangent_Texture_Out"},
      // Nor one the preview uses, nor a colour the file and the README's scene use.
      {{"-n", "image_width", "in.txt", "out.inc"}, "image_width"},
      {{"-n", "image_height", "-s", "p.pov", "in.txt", "out.inc"}, "image_height"},
      {{"-n", "No_Floor", "in.txt", "out.inc"}, "No_Floor"},
      {{"-n", "White", "in.txt", "out.inc"}, "White"},
      {{"-n", "Red", "in.txt", "out.inc"}, "Red"},
      {{"-n", "Green", "in.txt", "out.inc"}, "Green"},
      {{"-n", "Blue", "in.txt", "out.inc"}, "Blue"},
  };
  // clang-format on
  for (const auto& [arguments, shown] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.console, "Invalid patch name: " + shown + "\r\n" + usageText());
  }
}

TEST(CommandLine, OptionsThatOnlyAnswer) {
  using Request = RunOptions::Request;
  // clang-format off
  const std::pair<std::vector<std::string>, Request> cases[] = {
      {{"--help"}, Request::ShowHelp},           {{"-h"}, Request::ShowHelp},
      {{"/H"}, Request::ShowHelp},               {{"-help", "in.txt", "out.inc"}, Request::ShowHelp},
      {{"-t", "--help", "x"}, Request::ShowHelp}, {{"--version"}, Request::ShowVersion},
      {{"-p", "--version", "a", "b", "c"}, Request::ShowVersion},
  };
  // clang-format on
  for (const auto& [arguments, request] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    ASSERT_TRUE(parsed.options.has_value());
    EXPECT_EQ(parsed.options->request, request);
    EXPECT_EQ(parsed.console, "");
  }
}

TEST(CommandLine, FlagsForReplacingAndForTheTubeRadius) {
  const Parsed forced = parse({"-f", "in.txt", "out.inc"});
  ASSERT_TRUE(forced.options.has_value());
  EXPECT_TRUE(forced.options->replaceWithoutAsking);
  EXPECT_FALSE(parse({"in.txt", "out.inc"}).options->replaceWithoutAsking);

  const std::pair<std::string, long double> radii[] = {
      {"0.05", 0.05L},
      {"0.2", 0.2L},
      {"2", 2},
      {"2.", 2},
      {".5", 0.5L},
      {"1e-3", 1e-3L},
      {"1.5E+2", 150},
      {"007", 7},
      {std::string(40, '1'), 1111111111111111111111111111111111111111.0L},
      // 1.001 times it, the widening of every arc's box, is still a double.
      {"1.7958e308", 1.7958e308L},
  };
  for (const auto& [text, value] : radii) {
    SCOPED_TRACE(text);
    const Parsed parsed = parse({"-r", text, "in.txt", "out.inc"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.console;
    EXPECT_EQ(parsed.options->tubeRadiusText, text);
    EXPECT_EQ(parsed.options->tubeRadius, value);
    EXPECT_FALSE(parsed.options->cornerPath);
    // -k's bend radius is read by the same rules, and makes the path one of corners.
    const Parsed corners = parse({"-k", text, "in.txt", "out.inc"});
    ASSERT_TRUE(corners.options.has_value()) << corners.console;
    EXPECT_TRUE(corners.options->cornerPath);
    EXPECT_EQ(corners.options->bendRadius, value);
    EXPECT_EQ(corners.options->tubeRadius, 0.05L);
  }
}

// POV-Ray must read the radius as typed, as the same positive number.
TEST(CommandLine, ARadiusThatIsNoPlainPositiveNumberIsRefusedAsGiven) {
  // The tube's radius, and the bend radius of -k by the same rules.
  const std::pair<std::string, std::string> options[] = {{"-r", "Invalid radius: "},
                                                         {"-k", "Invalid bend radius: "}};
  for (const auto& [option, message] : options) {
    for (const std::string& text : std::vector<std::string>{
             "0", "0.000", "-1", "+1", "1e", "1e+", ".", ".e1", "0x10", "1,5", " 1", "1 ", "abc",
             "", "1e400", "1e-400", "inf", "nan", std::string(41, '1')}) {
      SCOPED_TRACE(option + " " + text);
      const Parsed parsed = parse({option, text, "in.txt", "out.inc"});
      EXPECT_FALSE(parsed.options.has_value());
      EXPECT_EQ(parsed.status, kExitUsage);
      EXPECT_EQ(parsed.console, message + text + "\r\n" + usageText());
    }
  }
  // A double, but 1.001 times it, the widening of every arc's box, is not:
  // no tube's radius; a bend radius, which is never written, it may be.
  for (const std::string text : {"1.7976931348623157e308", "1.7959e308"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse({"-r", text, "in.txt", "out.inc"}).console,
              "Invalid radius: " + text + "\r\n" + usageText());
    EXPECT_TRUE(parse({"-k", text, "in.txt", "out.inc"}).options.has_value());
  }
  // With -r the cylinders of -c are 20 radii long: not shorter than the
  // 1e-10 POV-Ray refuses.
  EXPECT_EQ(parse({"-c", "-r", "4e-12", "in.txt", "out.inc"}).console,
            "Invalid radius: 4e-12\r\n" + usageText());
  EXPECT_TRUE(parse({"-c", "-r", "6e-12", "in.txt", "out.inc"}).options.has_value());
  EXPECT_TRUE(parse({"-r", "4e-12", "in.txt", "out.inc"}).options.has_value());
  // The patch name is looked at first, then the tube's radius.
  EXPECT_EQ(parse({"-n", "union", "-r", "0", "a", "b"}).console,
            "Invalid patch name: union\r\n" + usageText());
  EXPECT_EQ(parse({"-k", "0", "-r", "x", "a", "b"}).console, "Invalid radius: x\r\n" + usageText());
}

TEST(CommandLine, QuietAndTheUpAxis) {
  const Parsed plain = parse({"in.txt", "out.inc"});
  ASSERT_TRUE(plain.options.has_value());
  EXPECT_FALSE(plain.options->quiet);
  EXPECT_EQ(plain.options->upAxis, 1);
  EXPECT_TRUE(parse({"-Q", "in.txt", "out.inc"}).options->quiet);
  EXPECT_TRUE(parse({"/quiet", "in.txt", "out.inc"}).options->quiet);

  // clang-format off
  const std::pair<std::vector<std::string>, int> axes[] = {
      {{"-u", "x", "in.txt", "out.inc"}, 0},
      {{"-u", "Y", "in.txt", "out.inc"}, 1},
      {{"/U", "z", "in.txt", "out.inc"}, 2},
      {{"-up", "Z", "-s", "p.pov", "in.txt", "out.inc"}, 2},
      // The last -u counts.
      {{"-u", "x", "-u", "z", "in.txt", "out.inc"}, 2},
  };
  // clang-format on
  for (const auto& [arguments, axis] : axes) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.console;
    EXPECT_EQ(parsed.options->upAxis, axis);
  }
  for (const std::string& text : std::vector<std::string>{"w", "", "xy", "-z", "1", "\xc3\xbd"}) {
    SCOPED_TRACE(text);
    const Parsed parsed = parse({"-u", text, "in.txt", "out.inc"});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.console, "Invalid axis: " + text + "\r\n" + usageText());
  }
  // -u takes the next parameter, whatever it looks like.
  EXPECT_EQ(parse({"-u", "-t", "in.txt", "out.inc"}).console, "Invalid axis: -t\r\n" + usageText());
  // The radius is looked at first.
  EXPECT_EQ(parse({"-r", "0", "-u", "w", "a", "b"}).console, "Invalid radius: 0\r\n" + usageText());
}

// With -r the file sizes the spheres of -p by twice the radius and the
// cylinders of -c by twenty times, and POV-Ray must read those as finite too.
TEST(CommandLine, AGivenRadiusMustLeaveTheSizesItMakesFinite) {
  // clang-format off
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"in.txt", "out.inc"}, false},
      {{"-r", "0.05", "in.txt", "out.inc"}, true},
      {{"-r", "1e308", "in.txt", "out.inc"}, true},
      {{"-r", "1e307", "-p", "in.txt", "out.inc"}, true},
      {{"-r", "8e306", "-c", "in.txt", "out.inc"}, true},
  };
  // clang-format on
  for (const auto& [arguments, given] : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.console;
    EXPECT_EQ(parsed.options->tubeRadiusGiven, given);
  }
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-r", "1e308", "-p", "in.txt", "out.inc"},
                                             {"-c", "-r", "1e307", "in.txt", "out.inc"},
                                             {"-p", "-c", "-r", "9e306", "in.txt", "out.inc"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Parsed parsed = parse(arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.console.substr(0, 16), "Invalid radius: ");
  }
}

TEST(CommandLine, ShowUsageWritesTheUsageTextAndStops) {
  TextSink console = memorySink("console");
  try {
    showUsage(console);
    FAIL() << "showUsage returned";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitUsage);
  }
  EXPECT_EQ(std::string(sinkText(console)), usageText());
}

}  // namespace

}  // namespace arcweave
