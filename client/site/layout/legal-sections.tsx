export interface LegalSection {
  heading: string
  body: string[]
}

export function LegalSections({ sections }: { sections: LegalSection[] }) {
  return (
    <div className="mx-auto max-w-3xl space-y-10">
      {sections.map((section) => (
        <section key={section.heading}>
          <h2 className="font-display text-2xl font-semibold">{section.heading}</h2>
          <div className="mt-3 space-y-3 text-muted-foreground">
            {(Array.isArray(section.body) ? section.body : []).map((paragraph, index) => (
              <p key={index}>{paragraph}</p>
            ))}
          </div>
        </section>
      ))}
    </div>
  )
}
