/*
 * Holds the special reader of the stored song database to the behaviour of the general one. The
 * same text goes through SongDataBase::FromStoredJson and SongDataBaseReader::Read; both must give
 * equal contents or both must throw CatalogueError. The general reader is thus the reference, and
 * no expected contents are written out. A last check sends a database through ToStoredJson and
 * back.
 */
#include "songs_data/song_data_base_reader.h"

#include <gtest/gtest.h>

#include "songs_data/song_list_json.h"

namespace Kovo {
namespace {

using Engine::SongsData::CatalogueError;
using Engine::SongsData::SongDataBase;

TEST(SongDataBaseReader, ReadsWhatTheGeneralReaderReads) {
  // The list and the charts are JSON kept inside JSON strings, so a reader must undo exactly one
  // level of escapes. In the first case the stored \\n becomes a backslash and an n, not a line
  // break; that is left to whoever parses the inner text.
  const std::string cases[] = {
      R"({"m_JsonListSongs":"{\"arrTracks\":[{\"code\":\"a\",\"song\":\"a\"}]}","m_JsonSongs":[{"name":"a","text":"{\"x\":\"line\\nnext\\ttab\\\\ \\\"q\\\"\"}"}]})",
      // Escapes of every kind, letters beyond ASCII both escaped and raw, a pair of surrogates.
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[{"name":"caf\u00e9 \u00fcber","text":"\ud83c\udfb8 \/ \b\f\r ü ✓"}]})",
      // Members in another order, extra members and values of every kind, spaces everywhere.
      " { \"extra\" : [1, -2.5e3, true, false, null, {\"k\": [\"v\"]}], \"m_JsonSongs\" : [ { \"text\" : \"t\", \"more\": 1, \"name\" : \"n\" } ,"
      " {\"name\":\"m\",\"text\":\"\"} ] , \"m_JsonListSongs\" : \"{\\\"arrTracks\\\":[]}\" } \n",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]})",
      // Skipped values as the general reader takes them: a number too small for a double, deep nesting.
      R"({"tiny": [1e-400, -2E-999], "m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]})",
      "{\"deep\": " + std::string(2000, '[') + std::string(2000, ']') +
          R"(, "m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]})",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    auto expected = SongDataBase::FromStoredJson(text);
    auto read = SongDataBaseReader::Read(text);
    EXPECT_EQ(read->JsonListSongs(), expected->JsonListSongs());
    // This has to stop the test on a mismatch, because the loop below indexes both lists by one
    // size.
    ASSERT_EQ(read->JsonSongs().size(), expected->JsonSongs().size());
    for (size_t i = 0; i < read->JsonSongs().size(); ++i) {
      EXPECT_EQ(read->JsonSongs()[i].name, expected->JsonSongs()[i].name);
      EXPECT_EQ(read->JsonSongs()[i].text, expected->JsonSongs()[i].text);
    }
  }
  // What the database writes, it reads back.
  SongDataBase original(R"({"arrTracks":[{"code":"é","song":"s"}]})", {{"s", "{\"k\":\"\\u0001 \x7f ✓\"}"}});
  auto again = SongDataBaseReader::Read(original.ToStoredJson());
  EXPECT_EQ(again->JsonListSongs(), original.JsonListSongs());
  EXPECT_EQ(again->JsonSongs()[0].text, original.JsonSongs()[0].text);
}

TEST(SongDataBaseReader, RefusesWhatTheGeneralReaderRefuses) {
  // Skipped members are checked as strictly as used ones: a lone half of a surrogate pair or 1e400
  // is refused there too, though 1e-400 passes above. In the last text the byte C3 announces a
  // second UTF-8 byte, and a parenthesis follows instead.
  const std::string cases[] = {
      "",
      "[]",
      R"({"m_JsonSongs":[]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}"})",
      R"({"m_JsonListSongs":5,"m_JsonSongs":[]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":{}})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[{"name":"a"}]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[{"name":1,"text":"t"}]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":["a"]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]} trailing)",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[{"name":"a","text":"unterminated)",
      R"({"m_JsonListSongs":"bad \q escape","m_JsonSongs":[]})",
      "{\"m_JsonListSongs\":\"raw\ncontrol\",\"m_JsonSongs\":[]}",
      R"({"m_JsonListSongs":"\ud83c alone","m_JsonSongs":[]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[],})",
      R"({"m_JsonListSongs":"not a catalogue","m_JsonSongs":[]})",
      R"({"m_JsonListSongs":"{\"arrTracks\":[{\"code\":5}]}","m_JsonSongs":[]})",
      R"({"skipped": "\udfb8 lone low half", "m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]})",
      R"({"skipped": 1e400, "m_JsonListSongs":"{\"arrTracks\":[]}","m_JsonSongs":[]})",
      "{\"m_JsonListSongs\":\"{\\\"arrTracks\\\":[]}\",\"m_JsonSongs\":[{\"name\":\"\xC3(\",\"text\":\"t\"}]}",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    // The general reader is checked as well, so a text that it began to accept would show here and
    // not leave the two readers apart unnoticed.
    EXPECT_THROW(SongDataBase::FromStoredJson(text), CatalogueError);
    EXPECT_THROW(SongDataBaseReader::Read(text), CatalogueError);
  }
}

}  // namespace
}  // namespace Kovo
