#pragma once

#include <benchmark/benchmark.h>

#include <QQmlComponent>
#include <QQmlError>
#include <QVariantMap>

#include <memory>
#include <string>

namespace plumora::bench {

// Makes the component's object with `properties`; none, and the case skipped with the
// component's errors, when it is in error.
inline std::unique_ptr<QObject> createOrSkip(QQmlComponent& component, const QVariantMap& properties,
                                             benchmark::State& state)
{
    // Qt 6.4 makes nothing of a component in error but fails inside the call.
    std::unique_ptr<QObject> made(component.isReady() ? component.createWithInitialProperties(properties)
                                                      : nullptr);
    if (!made) {
        // The benchmark keeps the message's pointer until it reports.
        static std::string error;
        error.clear();
        for (const QQmlError& each : component.errors())
            error += each.toString().toStdString() + "; ";
        state.SkipWithError(error.c_str());
    }
    return made;
}

} // namespace plumora::bench
