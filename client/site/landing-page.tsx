import { AboutSection } from './landing/about-section'
import { CtaBand } from './landing/cta-band'
import { HeroSection } from './landing/hero-section'
import { NewsSection } from './landing/news-section'
import { OfficeSection } from './landing/office-section'
import { PlatformsSection } from './landing/platforms-section'
import { TestimonialsSection } from './landing/testimonials-section'
import { useConfirmedSignupHandoff } from './landing/confirmed-signup'
import { SiteFooter } from './layout/site-footer'
import { SiteHeader } from './layout/site-header'
import { DemoRequestForm } from './leads/demo-request-form'

export function LandingPage() {
  useConfirmedSignupHandoff()
  return (
    <div className="flex min-h-screen flex-col bg-background text-foreground">
      <SiteHeader />
      <main className="flex-1">
        <HeroSection />
        <OfficeSection />
        <AboutSection />
        <PlatformsSection />
        <NewsSection />
        <CtaBand />
        <TestimonialsSection />
      </main>
      <DemoRequestForm />
      <SiteFooter />
    </div>
  )
}

export const component = LandingPage
