// Shared helpers of the unzip engine tests: the build's test archives, engine calls with
// argument lists, and the engine's messages captured from the standard error stream.
#pragma once

#include <string>
#include <vector>

// The folder of the archives that make_zipfixtures.py wrote at build time.
std::string FixtureDir();
std::string Fixture(const std::string &name);
// The shared archives made by other tools ("<shared>/zipdata"); empty when absent.
std::string SharedZipData();

// Runs the engine with "unzip" and arguments; the engine's messages are kept in *messages when given.
int Unzip(const std::vector<std::string> &arguments, std::string *messages = nullptr);

// The last-write time of a file as local broken-down time (year, month, day, hour, minute, second).
bool LocalWriteTime(const std::string &path, int fields[6]);
unsigned long Attributes(const std::string &path);
