// Makes the exam word libraries of the program folder (Lib\中考词汇.ini … Lib\GRE词汇.ini) from
// the word books in content/wordbooks/, and puts the dictionary and its licence notice into
// dict\. Run by the build: make_wordbooks <content/wordbooks> <program folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/exam_library.h"

namespace {

namespace fs = std::filesystem;

// Pairs a word book in the book folder with the name of the library file it becomes below Lib.
struct Book {
  const char* source;
  const char* library;  // UTF-8 file name below Lib/
};

// Books are made in this order, and main stops at the first one that fails.
constexpr Book kBooks[] = {
    {"zk.tsv", "中考词汇.ini"},   {"gk.tsv", "高考词汇.ini"},    {"cet4.tsv", "四级词汇.ini"},
    {"cet6.tsv", "六级词汇.ini"}, {"ky.tsv", "考研词汇.ini"},    {"ielts.tsv", "雅思词汇.ini"},
    {"toefl.tsv", "托福词汇.ini"}, {"gre.tsv", "GRE词汇.ini"},
};

bool Read(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Writes the bytes to the path plus ".part" and then renames that over the target, so a failed
// write never leaves a half-written library in its place.
bool Write(const fs::path& path, const std::string& bytes) {
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code error;
  // The error_code overload reports failure through the return value instead of throwing.
  fs::rename(partial, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_wordbooks <word book folder> <program folder>\n");
    return 2;
  }
  const fs::path books = argv[1];
  const fs::path folder = argv[2];
  // Without an error_code, these throw if the folder cannot be made.
  fs::create_directories(folder / "Lib");
  fs::create_directories(folder / "dict");
  for (const Book& book : kBooks) {
    std::string tsv;
    if (!Read(books / book.source, tsv)) {
      std::fprintf(stderr, "make_wordbooks: cannot read %s\n", (books / book.source).c_str());
      return 1;
    }
    const duvelin::ExamLibrary library = duvelin::MakeExamLibrary(tsv);
    if (!Write(folder / "Lib" / book.library, library.text)) {
      std::fprintf(stderr, "make_wordbooks: cannot write %s\n", book.library);
      return 1;
    }
    std::printf("%s: %zu words (%zu rows without a usable meaning)\n", book.library, library.lines, library.skipped);
  }
  // The dictionary is read as dict.tsv from the book folder and written as dictionary.tsv; the
  // licence keeps its name.
  for (const char* name : {"dictionary.tsv", "LICENSE-ECDICT.txt"}) {
    std::string bytes;
    const fs::path source = books / (std::string(name) == "dictionary.tsv" ? "dict.tsv" : name);
    if (!Read(source, bytes) || !Write(folder / "dict" / name, bytes)) {
      std::fprintf(stderr, "make_wordbooks: cannot copy %s\n", source.c_str());
      return 1;
    }
  }
  return 0;
}
