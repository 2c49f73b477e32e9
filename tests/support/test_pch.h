#pragma once
#ifdef __cplusplus
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#endif
