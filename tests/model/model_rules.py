"""The hardening rules the reference model can follow or leave out, so that
it can be run against a program in which only some of them are built yet.

Each rule is decided (issue 16 or 21, item given below) and modelled; a run
follows the ones in the set it is given, and behaves as before without
them. Where a rule acts, the model asks `rule in rules` in one function that
is named after it, so each is found at a glance:

    TABS_SEPARATE         model_input.field_separators
    BYTE_ORDER_MARK       model_input.skip_byte_order_mark
    CUT_NUMBER            model_input.number_cut_at_line_limit and
                          model_random_path.over_long_field_unreadable
    CUT_DIRECTIVE         model_random_path.cut_directive_unreadable
    BAD_LINE_REPORT       reference_model.report_bad_line
    NUMBERS_TOO_LARGE     reference_model.stop_on_numbers_too_large
    LONG_LINE_REPORT      reference_model.report_bad_line
    DIRECTIVE_REPORT      reference_model.report_bad_directive
    SHOWN_TEXT            model_shown_text.shown
    USAGE_ON_STDERR       model_command_line.console_moves_for_usage
    EMPTY_NAMES           model_command_line.empty_name_refused
    POVRAY_DOUBLES        reference_model.stop_on_numbers_too_large,
                          reference_model.tangent_cylinders_stand,
                          reference_model.first_point_fits and
                          model_command_line.largest_radius_multiple and
                          model_command_line.tangent_cylinders_long_enough
    ONE_WRITTEN_POINT     reference_model.straight_draws_nothing
    PREVIEW_NAMES         model_command_line.patch_name_is_valid
"""

# Each rule's name is what the comparison's --rules option takes.
TABS_SEPARATE = "tabs"                  # item 12: a tab separates fields as a blank does
BYTE_ORDER_MARK = "bom"                 # item 7: EF BB BF at the very start is passed over
CUT_NUMBER = "cut-number"               # item 8: no number is read cut short
CUT_DIRECTIVE = "cut-directive"         # item 5: a directive the data's end cuts is unreadable
BAD_LINE_REPORT = "bad-line-report"     # item 13: a bad line is named on standard error
NUMBERS_TOO_LARGE = "too-large"         # item 3: INF or NAN about to be written stops the run
# Issue 21:
LONG_LINE_REPORT = "long-line-report"   # item 21: a bad line over 255 characters is said to be
DIRECTIVE_REPORT = "directive-report"   # item 19: a bad directive's fault named on standard error
SHOWN_TEXT = "shown-text"               # item 9: quoted input and names escape control bytes
USAGE_ON_STDERR = "usage-on-stderr"     # item 20: with the scene on "-", the usage text too
EMPTY_NAMES = "empty-names"             # item 18: an empty file name is a usage error
# Items 11 and 12: a number POV-Ray reads as an infinite double, a tangent
# cylinder whose ends are one double, a plane POV-Ray cannot normalise and a
# radius whose box widening overflows stop the run.
POVRAY_DOUBLES = "povray-doubles"
# Item 10: a straight piece whose ends the file writes as one point draws nothing.
ONE_WRITTEN_POINT = "one-written-point"
PREVIEW_NAMES = "preview-names"         # item 14: the preview's names and four colours are taken

ALL_RULES = frozenset({TABS_SEPARATE, BYTE_ORDER_MARK, CUT_NUMBER, CUT_DIRECTIVE,
                       BAD_LINE_REPORT, NUMBERS_TOO_LARGE, LONG_LINE_REPORT, DIRECTIVE_REPORT,
                       SHOWN_TEXT, USAGE_ON_STDERR, EMPTY_NAMES, POVRAY_DOUBLES,
                       ONE_WRITTEN_POINT, PREVIEW_NAMES})
