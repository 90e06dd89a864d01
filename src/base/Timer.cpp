/*
 * Each timer holds the clock's finest period from construction to destruction.
 */
#include "base/Timer.h"

#include "base/System.h"

CTimer::CTimer() {
    CPlatformClock& clock = CSystem::Platform().Clock();
    m_PeriodMin = clock.FinestPeriod();
    m_PeriodMax = clock.CoarsestPeriod();
    clock.BeginPeriod(m_PeriodMin);
}

CTimer::~CTimer() {
    if (CSystem::Installed()) CSystem::Platform().Clock().EndPeriod(m_PeriodMin);
}

void CTimer::Restart() {
    m_Start = TimeGetTime();
}

uint32_t CTimer::Elapsed() {
    m_Last = TimeGetTime();
    // Unsigned subtraction stays right across the wrap: a start of 0xFFFFFFF0 and a reading of
    // 0x10 give 0x20.
    return m_Last - m_Start;
}
