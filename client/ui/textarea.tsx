import * as React from 'react'
import { cn } from './cn'
import { fieldClasses } from './input'

export const Textarea = React.forwardRef<HTMLTextAreaElement, React.ComponentProps<'textarea'>>(
  ({ className, ...props }, ref) => (
    <textarea className={cn(fieldClasses, 'flex min-h-[60px] py-2', className)} ref={ref} {...props} />
  ),
)
Textarea.displayName = 'Textarea'
