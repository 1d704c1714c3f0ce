#pragma once
// Message ids of the device server (Russian; translated through zel::Tr).
namespace zel {

inline constexpr const char* kTextNoErrors = "Ошибок нет";
inline constexpr const char* kTextPortLocked = "Порт заблокирован";
inline constexpr const char* kTextBadDataFormat = "Неверный формат данных";
inline constexpr const char* kTextCloseTimeout = "Истек таймаут. Не удается закрыть COM вызов";
inline constexpr const char* kTextDropClients =
    "К серверу подключены клиенты и они будут отключены.\r\nВы уверены ?";

// Bounded waits: a client's timeouts outside these are refused (result -8).
inline constexpr int kMaxCmdTimeout = 600000;   // ms an answer may take (long reports fit)
inline constexpr int kMaxLinkTimeout = 60000;   // ms of the link Timeout of OpenPort
inline constexpr const char* kTextBadCmdTimeout = "Недопустимый таймаут команды: допустимо от 0 до 600000 мс";
inline constexpr const char* kTextBadLinkTimeout = "Недопустимый таймаут связи: допустимо от 0 до 60000 мс";

}  // namespace zel
