// SPDX-License-Identifier: GPL-3.0-or-later
// A test program under node sees no variables of its caller's environment:
// GoogleTest's shard settings are handed over before main runs.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  for (const name of ["GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"]) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
