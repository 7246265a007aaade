/*
 * Gives screen texts in one of seven languages, from a fixed table or from JSON handed in by the
 * caller. LanguageCode turns the system language into a two-letter code, the kind of code Get and
 * Pick take: Get indexes the table by word and language, Pick searches a JSON value. Nothing here
 * changes after start-up, and an unsupported language falls back to English where there is an
 * English text.
 */
#include "platform/vessa/records/local_text.h"

#include <array>

#include "platform/core/application.h"

namespace Platform::VessaText {
namespace {

// A code's position here is its column in kWords, so the two must change together. "en" has to
// stay first because Column falls back to 0. A row with fewer than seven texts would still compile
// and give empty ones.
constexpr std::array<std::string_view, 7> kCodes = {"en", "fr", "de", "it", "pt", "ru", "es"};

// One row per word, one column per code above.
constexpr std::string_view kWords[][7] = {
    {"Achievement unlocked", "Succès débloqué", "Erfolg freigeschaltet", "Obiettivo sbloccato", "Conquista desbloqueada",
     "Достижение получено", "Logro desbloqueado"},
    {"Achievements", "Succès", "Erfolge", "Obiettivi", "Conquistas", "Достижения", "Logros"},
    {"Leaderboards", "Classements", "Bestenlisten", "Classifiche", "Placares", "Таблицы рекордов", "Clasificaciones"},
    {"Close", "Fermer", "Schließen", "Chiudi", "Fechar", "Закрыть", "Cerrar"},
    {"Locked", "Verrouillé", "Gesperrt", "Bloccato", "Bloqueada", "Закрыто", "Bloqueado"},
    {"Unlocked", "Débloqué", "Freigeschaltet", "Sbloccato", "Desbloqueada", "Получено", "Desbloqueado"},
    {"Your best: {0}", "Votre record : {0}", "Dein Rekord: {0}", "Il tuo record: {0}", "Seu recorde: {0}",
     "Ваш рекорд: {0}", "Tu récord: {0}"},
    {"No score yet", "Aucun score", "Noch kein Ergebnis", "Nessun punteggio", "Nenhuma pontuação", "Пока нет очков",
     "Aún sin puntuación"},
    {"Choose an MP3 file", "Choisir un fichier MP3", "MP3-Datei wählen", "Scegli un file MP3", "Escolher um arquivo MP3",
     "Выберите файл MP3", "Elige un archivo MP3"},
    {"Drop an MP3 file on this window to add it", "Déposez un fichier MP3 sur cette fenêtre pour l'ajouter",
     "Zieh eine MP3-Datei auf dieses Fenster, um sie hinzuzufügen", "Trascina un file MP3 su questa finestra per aggiungerlo",
     "Arraste um arquivo MP3 para esta janela para adicioná-lo", "Перетащите файл MP3 в это окно, чтобы добавить его",
     "Arrastra un archivo MP3 a esta ventana para añadirlo"},
    {"Cancel", "Annuler", "Abbrechen", "Annulla", "Cancelar", "Отмена", "Cancelar"},
    {"Advertisement", "Publicité", "Werbung", "Pubblicità", "Publicidade", "Реклама", "Publicidad"},
    {"Reward in {0} s", "Récompense dans {0} s", "Belohnung in {0} s", "Premio tra {0} s", "Recompensa em {0} s",
     "Награда через {0} с", "Recompensa en {0} s"},
    {"Reward earned", "Récompense obtenue", "Belohnung erhalten", "Premio ottenuto", "Recompensa obtida",
     "Награда получена", "Recompensa obtenida"},
};

// Compares the whole code exactly: "de" gives 2, while "DE" or "de-AT" gives 0, the English
// column.
size_t Column(std::string_view code) {
  for (size_t i = 0; i < kCodes.size(); ++i)
    if (kCodes[i] == code) return i;
  return 0;
}

}  // namespace

std::string LanguageCode() {
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"French", "fr"}, {"German", "de"}, {"Italian", "it"}, {"Portuguese", "pt"}, {"Russian", "ru"}, {"Spanish", "es"}};
  const std::string language = Application::SystemLanguage();
  for (const auto& [name, code] : kNames)
    if (language == name) return std::string(code);
  return "en";
}

// The enum value is used as the row with no bounds check, so kWords must keep the order of Word.
// Word::Close with "de" reads row 3, column 2: "Schließen". The view points at static text, so it
// stays valid.
std::string_view Get(Word word, std::string_view code) { return kWords[static_cast<size_t>(word)][Column(code)]; }

std::string Pick(const nlohmann::json& text, std::string_view code) {
  if (text.is_string()) return text.get<std::string>();
  if (!text.is_object()) return "";
  for (std::string_view wanted : {code, std::string_view("en")}) {
    auto it = text.find(wanted);
    if (it != text.end() && it->is_string()) return it->get<std::string>();
  }
  // Reached when neither code has a string. The JSON library's default object is sorted by key, so
  // {"fr": "Porte", "de": "Tür"} asked for "ru" gives "Tür"; entries that aren't strings are
  // passed over.
  for (const auto& [key, value] : text.items())
    if (value.is_string()) return value.get<std::string>();
  return "";
}

}  // namespace Platform::VessaText
