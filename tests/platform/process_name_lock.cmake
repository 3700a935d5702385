# Included by ctest after the discovered tests: the process-table tests start processes named
# like the watched tools, so they take turns with the process-status tests (tests/shared).
set_tests_properties(
  ProcessTable.MatchesByExecutableNameWithoutCaseOrExe
  ProcessTable.LongNamesAreNotCutLikeTheCommandName
  PROPERTIES RESOURCE_LOCK watched_tool_names)
