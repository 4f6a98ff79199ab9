// Trees of small files for tests: planted from a table, read back as one, compared in one assertion.
#pragma once

#include <map>
#include <string>

namespace TESTSUPPORT {

// Contents by path relative to a tree's root ("sub\name").
typedef std::map<std::string, std::string> FILES;

// Writes every file below root, making the folders on the way (root's own parents included).
void PlantFiles(const std::string &root, const FILES &files);
// Every file below root with its content; empty folders do not show.
FILES FileTree(const std::string &root);
// text with every from replaced by to.
std::string Replaced(std::string text, const std::string &from, const std::string &to);

} // namespace TESTSUPPORT
